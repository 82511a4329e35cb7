#pragma once
// What the step and generator dialogs let a user enter as a level of a custom
// protocol. The bounds are those the protocol run accepts, so every level the
// dialogs produce can be run.
#include <cstdint>

struct StepLevelLimits {
    std::uint32_t wholeMax;  // the highest value of the whole part
    bool tenths;             // the level is entered as whole and tenths (l/min)

    // The limits of `mode` with the flywheel maximum setting in kP; an unknown
    // mode gets `designMax` without tenths.
    static StepLevelLimits Of(std::int32_t mode, int flywheelMax, std::uint32_t designMax);
    // The highest tenths digit next to `whole`.
    std::uint32_t TenthsMax(std::uint32_t whole) const;
    std::uint32_t Level(std::uint32_t whole, std::uint32_t tenthsDigit) const;
    std::uint32_t Whole(std::uint32_t level) const { return tenths ? level / 10 : level; }
    std::uint32_t Tenths(std::uint32_t level) const { return tenths ? level % 10 : 0; }
};
