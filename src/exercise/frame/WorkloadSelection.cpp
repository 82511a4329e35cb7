/*
 * Keeps one unsigned value within a range while steps, held buttons and direct entry change it.
 * Each change raises the modified flag, and GetValue lowers it, so a caller that needs the flag
 * must ask IsModified first or read through Value.
 */
#include "exercise/frame/WorkloadSelection.h"

#include "base/FormatSettings.h"

void WorkloadSelection::SetRange(unsigned minimum, unsigned maximum, bool tenths, unsigned smallStep,
                                 unsigned mediumStep, unsigned bigStep) {
    tenths_ = tenths;
    if (smallStep != 0) smallStep_ = smallStep;
    if (mediumStep != 0) mediumStep_ = mediumStep;
    if (bigStep != 0) bigStep_ = bigStep;
    if (maximum < minimum) return;
    minimum_ = minimum;
    maximum_ = maximum;
    const unsigned before = value_;
    // Cut down to the step grid first, then clamped: with step 5 and minimum 50, 47 becomes 45 and
    // then 50. A limit off the grid is kept as it is.
    value_ -= value_ % smallStep_;
    if (value_ < minimum_)
        value_ = minimum_;
    else if (value_ > maximum_)
        value_ = maximum_;
    // Only raises the flag; a change not yet fetched stays marked.
    if (value_ != before) modified_ = true;
}

unsigned WorkloadSelection::GetValue() {
    modified_ = false;
    return value_;
}

bool WorkloadSelection::SetValue(unsigned value) {
    if (value % smallStep_ != 0 || value < minimum_ || value > maximum_) return false;
    value_ = value;
    modified_ = true;
    return true;
}

void WorkloadSelection::SetValueOrMinimum(int value) {
    if (value <= 0) {
        if (value_ == minimum_) return;
        value_ = minimum_;
    } else {
        value_ = static_cast<unsigned>(value);
    }
    modified_ = true;
}

void WorkloadSelection::StepUp(unsigned step) {
    // At the limit nothing moves, so the flag stays as it was.
    if (value_ == maximum_) return;
    value_ = value_ + step > maximum_ ? maximum_ : value_ + step;
    modified_ = true;
}

void WorkloadSelection::StepDown(unsigned step) {
    if (value_ == minimum_) return;
    // Compares before subtracting, because an unsigned difference below 0 would wrap: value 5,
    // minimum 0 and step 10 give 0.
    value_ = value_ < minimum_ + step ? minimum_ : value_ - step;
    modified_ = true;
}

std::string WorkloadSelection::DisplayText() const {
    if (tenths_) return Format::Fixed(value_ * 0.1, 1);
    return std::to_string(value_);
}

std::string WorkloadSelection::StepHint(unsigned step, bool up) const {
    const std::string amount = tenths_ ? Format::Float(step * 0.1) : std::to_string(step);
    return (up ? "+" : "-") + amount;
}

void WorkloadSelection::Press(bool up, unsigned step) {
    up_ = up;
    repeatStep_ = step;
    if (up)
        StepUp(step);
    else
        StepDown(step);
}

// Repeats the direction and step of the last Press. At a limit it still answers the interval, so
// holding the button there changes nothing.
int WorkloadSelection::Repeat() {
    if (up_)
        StepUp(repeatStep_);
    else
        StepDown(repeatStep_);
    return kRepeatMs;
}
