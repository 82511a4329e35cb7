#include <gtest/gtest.h>

#include "config/Settings.h"
#include "support/TempDir.h"
#include "exercise/frame/MaxHrCalculator.h"
#include "exercise/frame/PredictedMaxHr.h"

namespace {

struct Ranges { int f1l, f1h, f2l, f2h, f3l, f3h; };

int Check(const Ranges& r) { return MaxHrCalculator::CheckAgeRanges(r.f1l, r.f1h, r.f2l, r.f2h, r.f3l, r.f3h); }
MaxHrCalculator Make(const Ranges& r) { return MaxHrCalculator(r.f1l, r.f1h, r.f2l, r.f2h, r.f3l, r.f3h); }

}  // namespace

TEST(MaxHrCalculator, FormulaByAgeRange) {
    struct Case { Ranges ranges; int age; int maxHr; };
    const Ranges oneTwo{0, 39, 40, 999, -1, -1};
    const Ranges oneThree{0, 49, -1, -1, 50, 120};
    const Ranges all{0, 30, 31, 60, 61, 90};
    const Case cases[] = {
        {oneTwo, 39, 181},   {oneTwo, 40, 184},   {oneTwo, 45, 180},   {oneTwo, 999, -439},
        {oneThree, 51, 179}, {oneThree, 121, 99}, {oneThree, 50, 180},
        {all, 30, 190},      {all, 31, 189},      {all, 61, 174},      {all, 95, 125},
        {all, 0, 220},       {all, 220, 0},       {all, 221, 1},       {all, 999, 1},
        {all, 1000, -1},     {all, -1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Make(c.ranges).GetMaxHr(c.age), c.maxHr) << "age " << c.age;
}

TEST(MaxHrCalculator, RangesMustCoverFromZeroExactlyOnce) {
    struct Case { Ranges ranges; int result; };
    const Case cases[] = {
        {{0, 39, 40, 999, -1, -1}, 0},
        {{0, 30, 31, 60, 61, 90}, 0},
        {{0, 999, -1, -1, -1, -1}, 0},
        {{61, 90, 0, 30, 31, 60}, 0},       // order of the formulas does not matter
        {{0, 40, 40, 999, -1, -1}, 1},
        {{0, 999, 0, 0, 0, 0}, 1},          // the old defaults
        {{0, 100, 10, 20, 30, 40}, 1},
        {{1, 999, -1, -1, -1, -1}, 2},
        {{0, 39, 41, 999, -1, -1}, 2},
        {{-1, -1, -1, -1, -1, -1}, 2},
        {{0, 39, 60, 50, 40, 999}, 0},      // an upper bound below the lower one switches a range off
        {{0, 10, 5, 1, 20, 30}, 2},
    };
    for (const auto& c : cases) {
        const auto& r = c.ranges;
        EXPECT_EQ(Check(r), c.result) << r.f1l << "-" << r.f1h << " " << r.f2l << "-" << r.f2h << " " << r.f3l << "-" << r.f3h;
    }
}

TEST(MaxHrCalculator, ConstructorRefusesBadRanges) {
    EXPECT_THROW(Make({0, 40, 40, 999, -1, -1}), MaxHrCalculator::EAgesOverlap);
    EXPECT_THROW(Make({0, 39, 41, 999, -1, -1}), MaxHrCalculator::ENotAllAgesCovered);
    // Overlap is reported before a gap.
    EXPECT_THROW(Make({5, 40, 40, 999, -1, -1}), MaxHrCalculator::EAgesOverlap);
}

TEST(PredictedMaxHr, NeverThrowsAndReadsOldUnsetPairsAsSwitchedOff) {
    struct Case { const char* what; MaxHrRanges ranges; int age; int maxHr; };
    const Case cases[] = {
        {"current defaults", {0, 999, -1, -1, -1, -1}, 40, 180},
        {"old defaults", {0, 999, 0, 0, 0, 0}, 40, 180},
        {"old defaults at age 0", {0, 999, 0, 0, 0, 0}, 0, 220},
        {"overlap", {0, 40, 40, 999, -1, -1}, 40, 180},
        {"gap", {0, 39, 41, 999, -1, -1}, 40, 180},
        {"old unset formula 3 beside formula 2", {0, 39, 40, 999, 0, 0}, 45, 180},
        {"formula 2 really covering age 0", {1, 999, 0, 0, -1, -1}, 0, 210},
        {"formula 2 in its range", {0, 39, 40, 999, -1, -1}, 40, 184},
    };
    for (const auto& c : cases) EXPECT_EQ(PredictedMaxHr(c.age, c.ranges), c.maxHr) << c.what;
}

TEST(PredictedMaxHr, ReadsTheRangesOfTheSettings) {
    TempDir root;
    ScopedEnv isolated("TESVAL_SETTINGS_ROOT", root.path());
    auto& settings = Settings::Instance();
    MaxHrRanges saved{};
    settings.GetMaxHrFormulaRanges(saved.f1l, saved.f1h, saved.f2l, saved.f2h, saved.f3l, saved.f3h);

    settings.SetMaxHrFormulaRanges(0, 39, 40, 999, -1, -1);
    EXPECT_EQ(PredictedMaxHr(45), 180);
    settings.SetMaxHrFormulaRanges(0, 40, 40, 999, -1, -1);
    EXPECT_EQ(PredictedMaxHr(45), 175);

    settings.SetMaxHrFormulaRanges(saved.f1l, saved.f1h, saved.f2l, saved.f2h, saved.f3l, saved.f3h);
}
