#pragma once
// The default maximal heart rate of a person, as every dialog and test offers
// it: the calculator built from the configured age ranges, never throwing.

struct MaxHrRanges {
    int f1l, f1h, f2l, f2h, f3l, f3h;
};

// Settings files written before switched-off formulas were stored as -1, -1
// hold 0, 0 for them; with formula 1 starting at age 0 such a pair is read as
// switched off. Ranges that still overlap or leave a gap give 220 - age.
int PredictedMaxHr(int age, MaxHrRanges ranges);
// The same with the ranges of the settings.
int PredictedMaxHr(int age);
