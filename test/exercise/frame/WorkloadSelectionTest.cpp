#include <gtest/gtest.h>

#include "exercise/frame/WorkloadSelection.h"

namespace {

WorkloadSelection At(unsigned value, unsigned minimum = 0, unsigned maximum = 1400, unsigned small = 5) {
    WorkloadSelection s;
    s.SetRange(minimum, maximum, false, small, 0, 0);
    s.SetValueOrMinimum(static_cast<int>(value));
    s.GetValue();
    return s;
}

}  // namespace

TEST(WorkloadSelection, SetRangeRoundsToTheSmallStepThenClampsAndMarksOnlyAChange) {
    struct Case {
        unsigned value, minimum, maximum, small;
        unsigned expected;
        bool modified;
    } cases[] = {
        {1000, 300, 900, 75, 900, true},   // 975 after rounding, then the maximum
        {100, 300, 900, 75, 300, true},    // raised to the minimum
        {450, 300, 900, 75, 450, false},   // already fine
        {460, 300, 900, 75, 450, true},    // rounded down
    };
    for (const auto& c : cases) {
        WorkloadSelection s = At(c.value);
        s.SetRange(c.minimum, c.maximum, false, c.small, 150, 300);
        EXPECT_EQ(s.Value(), c.expected) << c.value;
        EXPECT_EQ(s.IsModified(), c.modified) << c.value;
    }
}

TEST(WorkloadSelection, ARangeUpsideDownChangesOnlyStepsAndTenths) {
    WorkloadSelection s = At(500);
    s.SetRange(900, 300, true, 25, 50, 0);
    EXPECT_EQ(s.Value(), 500u);
    EXPECT_EQ(s.Minimum(), 0u);
    EXPECT_EQ(s.Maximum(), 1400u);
    EXPECT_EQ(s.SmallStep(), 25u);
    EXPECT_EQ(s.MediumStep(), 50u);
    EXPECT_EQ(s.BigStep(), 20u) << "a 0 keeps the step";
    EXPECT_TRUE(s.Tenths());
    EXPECT_FALSE(s.IsModified());
}

TEST(WorkloadSelection, StepsStopAtTheEndsWithoutMarkingThere) {
    WorkloadSelection up = At(1390);
    up.StepUp(20);
    EXPECT_EQ(up.GetValue(), 1400u);
    up.StepUp(20);
    EXPECT_EQ(up.Value(), 1400u);
    EXPECT_FALSE(up.IsModified());

    WorkloadSelection down = At(350, 300);
    down.StepDown(150);
    EXPECT_EQ(down.Value(), 300u);
    EXPECT_TRUE(down.IsModified());
    down.GetValue();
    down.StepDown(150);
    EXPECT_FALSE(down.IsModified());
}

TEST(WorkloadSelection, SetValueChecksTheGridAndTheRange) {
    WorkloadSelection s = At(500, 300, 1400, 10);
    EXPECT_FALSE(s.SetValue(1395));
    EXPECT_FALSE(s.SetValue(1410));
    EXPECT_FALSE(s.SetValue(290));
    EXPECT_EQ(s.Value(), 500u);
    EXPECT_FALSE(s.IsModified());
    EXPECT_TRUE(s.SetValue(1390));
    EXPECT_TRUE(s.IsModified());
    EXPECT_EQ(s.GetValue(), 1390u);
    EXPECT_FALSE(s.IsModified());
}

TEST(WorkloadSelection, SetValueOrMinimum) {
    WorkloadSelection atMinimum = At(300, 300);
    atMinimum.SetValueOrMinimum(0);
    EXPECT_FALSE(atMinimum.IsModified()) << "already the minimum";

    WorkloadSelection above = At(600, 300);
    above.SetValueOrMinimum(-5);
    EXPECT_EQ(above.Value(), 300u);
    EXPECT_TRUE(above.IsModified());

    WorkloadSelection unchecked = At(600);
    unchecked.SetValueOrMinimum(5000);
    EXPECT_EQ(unchecked.Value(), 5000u);
    EXPECT_EQ(unchecked.DisplayText(), "5000");
}

TEST(WorkloadSelection, TenthsShowOneDecimalWithTheProgramsSeparator) {
    WorkloadSelection s;
    s.SetRange(0, 100, true, 1, 5, 10);
    s.SetValue(25);
    EXPECT_EQ(s.DisplayText(), "2,5");
    EXPECT_EQ(s.StepHint(1, false), "-0,1");
    EXPECT_EQ(s.StepHint(10, true), "+1");
    s.SetRange(0, 2000, false, 50, 0, 0);
    EXPECT_EQ(s.StepHint(100, true), "+100");
}

TEST(WorkloadSelection, PressStepsAtOnceAndRepeatsByTheSameStep) {
    WorkloadSelection s = At(300, 300, 900, 75);
    s.Press(true, 150);
    EXPECT_EQ(s.Value(), 450u);
    EXPECT_EQ(s.Repeat(), WorkloadSelection::kRepeatMs);
    EXPECT_EQ(s.Value(), 600u);
    s.Press(false, 75);
    s.Repeat();
    EXPECT_EQ(s.Value(), 450u);
}
