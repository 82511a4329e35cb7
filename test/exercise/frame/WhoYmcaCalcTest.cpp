#include <gtest/gtest.h>

#include "exercise/frame/WHOCalc.h"
#include "exercise/frame/YMCACalc.h"

namespace {

WHOCalc Who(int maxHr, float weight, int r1, int r2, int r3, int p1, int p2, int p3) {
    WHOCalc calc;
    calc.SetPerson(40, maxHr, weight);
    calc.SetLevels(r1, r2, r3, p1, p2, p3);
    return calc;
}

}  // namespace

TEST(WHOCalc, ExtrapolatesTheLineFromTheMeanOfTwoLevelsToTheThird) {
    auto calc = Who(190, 70, 100, 120, 140, 50, 100, 150);
    EXPECT_FLOAT_EQ(calc.Calculate(), static_cast<float>((275 * 12.48 + 217) / 70));
    EXPECT_NEAR(calc.Calculate(), 52.13, 0.005);
    EXPECT_FLOAT_EQ(calc.GetMaxWorkload(), 275);

    // Level means truncate: (51 + 100) / 2 = 75 and (101 + 120) / 2 = 110.
    auto odd = Who(190, 70, 101, 120, 140, 51, 100, 150);
    odd.Calculate();
    EXPECT_FLOAT_EQ(odd.GetMaxWorkload(), 275);
}

TEST(WHOCalc, DegenerateInputsGiveMinusOne) {
    struct Case { const char* what; int maxHr; float weight; int r1, r2, r3, p1, p2, p3; };
    const Case cases[] = {
        {"rate 3 at the maximal heart rate", 140, 70, 100, 120, 140, 50, 100, 150},
        {"equal heart-rate means", 190, 70, 100, 120, 110, 50, 100, 150},
        {"equal workload means", 190, 70, 100, 120, 140, 50, 100, 75},
        {"no weight", 190, 0, 100, 120, 140, 50, 100, 150},
    };
    for (const auto& c : cases) {
        auto calc = Who(c.maxHr, c.weight, c.r1, c.r2, c.r3, c.p1, c.p2, c.p3);
        EXPECT_FLOAT_EQ(calc.Calculate(), -1) << c.what;
    }
    auto atMax = Who(140, 70, 100, 120, 140, 50, 100, 150);
    atMax.Calculate();
    EXPECT_FLOAT_EQ(atMax.GetMaxWorkload(), 150);
}

TEST(YMCACalc, ManOnStagesTwoAndThree) {
    YMCACalc calc;
    calc.SetPerson(40, "M", 185);
    calc.SetStages(0, 120, 135, 450, 600, true);
    EXPECT_NEAR(calc.Calculate(), 2.4 + 50.0 / 300 * 0.8, 1e-4);
    EXPECT_NEAR(calc.GetMaxWorkload(), 1100, 1e-3);
    EXPECT_NEAR(calc.GetKcalPerMinute(), 12 + 50.0 / 300 * 4, 1e-4);
}

TEST(YMCACalc, FirstStageWorkloadDependsOnSex) {
    // Stages 1 and 2: (300 or 150, 100) and (450, 175); maximal heart rate 250.
    struct Case { const char* sex; float workload; };
    for (const auto& c : {Case{"M", 600}, Case{"F", 750}, Case{"m", 750}}) {
        YMCACalc calc;
        calc.SetPerson(40, c.sex, 250);
        calc.SetStages(100, 175, 0, 450, 0, false);
        calc.Calculate();
        EXPECT_FLOAT_EQ(calc.GetMaxWorkload(), c.workload) << c.sex;
    }
}

TEST(YMCACalc, TableEndsAndSegmentStarts) {
    // Line with slope 0.5 through (300, 100): the maximal heart rate sets the workload exactly.
    struct Case { int maxHr; float workload; float vo2; float kcal; };
    const Case cases[] = {
        {100, 300, -1, -1}, {1000, 2100, -1, -1}, {475, 1050, 2.4f, 12},
        {725, 1550, 3.2f + 200.0f / 300 * 0.6f, 16 + 200.0f / 300 * 3},
        {999, 2098, 3.8f + 448.0f / 450 * 1.2f, 19 + 448.0f / 450 * 6},
    };
    for (const auto& c : cases) {
        YMCACalc calc;
        calc.SetPerson(40, "M", c.maxHr);
        calc.SetStages(100, 175, 0, 450, 0, false);
        EXPECT_NEAR(calc.Calculate(), c.vo2, 1e-4) << c.maxHr;
        EXPECT_FLOAT_EQ(calc.GetMaxWorkload(), c.workload) << c.maxHr;
        EXPECT_NEAR(calc.GetKcalPerMinute(), c.kcal, 1e-4) << c.maxHr;
    }
}

TEST(YMCACalc, DegenerateLineGivesMinusOne) {
    struct Case { const char* what; int r2, r3; float w2, w3; };
    const Case cases[] = {
        {"equal workloads", 120, 135, 600, 600},
        {"equal heart rates", 130, 130, 450, 600},
    };
    for (const auto& c : cases) {
        YMCACalc calc;
        calc.SetPerson(40, "M", 185);
        calc.SetStages(100, c.r2, c.r3, c.w2, c.w3, true);
        EXPECT_FLOAT_EQ(calc.Calculate(), -1) << c.what;
        EXPECT_FLOAT_EQ(calc.GetMaxWorkload(), -1) << c.what;
        EXPECT_FLOAT_EQ(calc.GetKcalPerMinute(), -1) << c.what;
    }
}
