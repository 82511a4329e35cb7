#pragma once
// What the workload selector window holds: an unsigned value inside a range,
// moved in three step sizes, with a flag that tells the run window the
// operator changed it. It knows nothing of units; the tenths display shows
// value / 10 with one decimal (oxygen uptake in tenths of l/min).
#include <string>

class WorkloadSelection {
public:
    // A step of 0 keeps that step; a maximum below the minimum changes only
    // the steps and the tenths flag.
    void SetRange(unsigned minimum, unsigned maximum, bool tenths, unsigned smallStep, unsigned mediumStep,
                  unsigned bigStep);
    // Clears the modified flag.
    unsigned GetValue();
    unsigned Value() const { return value_; }
    // False, changing nothing, off the small-step grid or outside the range.
    bool SetValue(unsigned value);
    // 0 or less means the minimum; a positive value is taken unchecked.
    void SetValueOrMinimum(int value);
    bool IsModified() const { return modified_; }
    void StepUp(unsigned step);
    void StepDown(unsigned step);

    unsigned Minimum() const { return minimum_; }
    unsigned Maximum() const { return maximum_; }
    unsigned SmallStep() const { return smallStep_; }
    unsigned MediumStep() const { return mediumStep_; }
    unsigned BigStep() const { return bigStep_; }
    bool Tenths() const { return tenths_; }

    // The value as the window shows it ("2,5" for 25 in tenths).
    std::string DisplayText() const;
    // "+100" / "-0,1": the hint over a step button.
    std::string StepHint(unsigned step, bool up) const;

    // Press and hold: the press steps at once, the first repeat follows after
    // 1000 ms and the next ones every 100 ms until the release.
    static constexpr int kFirstRepeatMs = 1000;
    static constexpr int kRepeatMs = 100;
    void Press(bool up, unsigned step);
    // One repeat; answers the interval until the next one.
    int Repeat();

private:
    unsigned value_ = 0;
    unsigned minimum_ = 0;
    unsigned maximum_ = 1400;
    unsigned bigStep_ = 20;
    unsigned mediumStep_ = 10;
    unsigned smallStep_ = 5;
    unsigned repeatStep_ = 0;
    bool up_ = true;
    bool modified_ = false;
    bool tenths_ = false;
};
