/*
 * Runs the timed rating prompt as a small state machine: Start opens it, the owner calls Tick once
 * a second, and the 15th tick appends the current value and closes it. Cancel and Reset end it
 * early.
 */
#include "exercise/frame/BorgPrompt.h"

#include <algorithm>
#include <cctype>

#include "base/Beeper.h"

bool BorgPrompt::Start() {
    if (prompting_) return false;
    prompting_ = true;
    ticks_ = 0;
    Beeper::Instance().Beep();
    lit_ = true;
    progress_ = kPromptSeconds;
    return true;
}

bool BorgPrompt::Tick() {
    ++ticks_;
    if (prompting_) {
        lit_ = !lit_;
        if (progress_ >= 0) --progress_;
    }
    // An exact match, so ticks beyond the 15th store nothing more until Start sets the count back
    // to 0.
    if (ticks_ != kPromptSeconds) return false;
    lit_ = false;
    values_.push_back(value_);
    prompting_ = false;
    return true;
}

void BorgPrompt::Cancel() {
    if (!prompting_) return;
    prompting_ = false;
    lit_ = false;
    progress_ = 0;
}

void BorgPrompt::Reset() {
    lit_ = false;
    progress_ = 0;
    ticks_ = 0;
    prompting_ = false;
    values_.clear();
}

// Whole minutes only: 150 seconds keep 2 entries, and later ones are cut off.
void BorgPrompt::RollBackTo(unsigned seconds) { values_.resize(seconds / 60, 0); }

void BorgPrompt::SetValue(int value) { value_ = std::clamp(value, kLowest, kHighest); }

int BorgPrompt::ValueOfScaleLabel(const std::string& caption) {
    const auto leadingNumber = [&](size_t length) {
        const std::string head = caption.substr(0, length);
        if (head.empty() || !std::all_of(head.begin(), head.end(), [](unsigned char c) { return std::isdigit(c); }))
            return 0;
        return std::stoi(head);
    };
    // Two digits are tried first: "20" gives 20, while "6 - None" fails on the space and falls
    // back to 6.
    const int two = leadingNumber(2);
    return two != 0 ? two : leadingNumber(1);
}
