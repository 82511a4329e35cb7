#pragma once
// Predicted maximal heart rate by age with three formulas, each applied to its
// own inclusive age range: 1) 220 - age, 2) 210 - 0.65 x age, 3) 205 - 0.5 x age.
// A range is in use when its lower bound is >= 0 and its upper bound is not
// below it; the settings store a switched-off formula as -1, -1.
#include <stdexcept>

class MaxHrCalculator {
public:
    struct EAgesOverlap : std::runtime_error {
        EAgesOverlap() : std::runtime_error("The age ranges of the maximal heart rate formulas overlap.") {}
    };
    struct ENotAllAgesCovered : std::runtime_error {
        ENotAllAgesCovered()
            : std::runtime_error("The age ranges of the maximal heart rate formulas leave ages uncovered.") {}
    };

    // Throws EAgesOverlap or ENotAllAgesCovered as CheckAgeRanges answers 1 or 2.
    MaxHrCalculator(int f1l, int f1h, int f2l, int f2h, int f3l, int f3h);

    // bpm; -1 for an age outside 0..999. Ages outside ranges 2 and 3 use formula 1.
    int GetMaxHr(int age) const;

    // 0: the ranges in use cover every age from 0 to the highest covered one
    // exactly once; 1: some age lies in two ranges; 2: an age is left out, or
    // no range is in use.
    static int CheckAgeRanges(int f1l, int f1h, int f2l, int f2h, int f3l, int f3h);

private:
    // Formula 1's range is only checked: every age outside the other two takes it.
    int f2l_, f2h_, f3l_, f3h_;
};
