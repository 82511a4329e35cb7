#pragma once
// One compared anaerobic test reduced to a row of figures: its fatigue
// indices over all bouts, and the first bout's brake weight, powers per
// kilogram and time to peak. Rows are kept by value and copied freely.
#include <cstdint>
#include <string>

// How far a row was filled, in the order the comparison fills it. A test
// whose first bout gave no results stops short; the parts it did not reach
// show no figures.
enum class BoutRowFill { Nothing, Name, Date, TestDuration, Indices, PersonWeight, BrakeWeight, FirstBout };

struct BoutComparisonData {
    std::string Name;          // first name, one blank, last name
    double Date = 0;           // the test's Created
    int16_t TestDuration = 0;  // s, the first bout's
    double WorkFatigueIndex = 0;
    double PeakPowerFatigueIndex = 0;
    double WorkDecrement = 0;
    double PeakPowerDecrement = 0;
    float BrakeWeight = 0;  // kg, the first bout's
    float PeakPowerPerKg = 0;
    float MeanPowerPerKg = 0;
    float MinPowerPerKg = 0;
    float PowerDropPerKg = 0;
    float TimeToPeak = 0;     // s
    double PersonWeight = 0;  // kg, the divisor of the per-kg figures
    // False for a test stored without a body weight: its per-kg figures are
    // not known, show kZorqNoValue and stay out of the means and ranges.
    bool HasBodyWeight = true;

    // A row made by hand holds all its figures.
    BoutRowFill Filled = BoutRowFill::FirstBout;
    bool Holds(BoutRowFill part) const { return Filled >= part; }
    // The first bout's figures are in, but without a body weight none per kg.
    bool LacksPerKg() const { return Holds(BoutRowFill::FirstBout) && !HasBodyWeight; }
};
