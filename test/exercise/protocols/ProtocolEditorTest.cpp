#include <gtest/gtest.h>

#include "config/Settings.h"
#include "exercise/protocols/ProtocolEditor.h"

using Steps = std::vector<ProtocolEditor::Step>;

namespace {

class ScopedFlywheel {
public:
    explicit ScopedFlywheel(int kp) : old_(Settings::Instance().GetFlywheelMax()) {
        Settings::Instance().SetFlywheelMax(kp);
    }
    ~ScopedFlywheel() { Settings::Instance().SetFlywheelMax(old_); }

private:
    int old_;
};

ProtocolEditor ThreeSteps() {
    ProtocolEditor editor(0);
    editor.SetSteps({{10, 1}, {20, 2}, {30, 3}});
    return editor;
}

}  // namespace

TEST(ProtocolEditor, InsertCountsFromOneAndAppendsBeyondTheEnd) {
    struct Case {
        int position;
        bool result;
        Steps after;
    };
    const Case cases[] = {
        {0, true, {{10, 1}, {20, 2}, {30, 3}, {99, 9}}}, {4, true, {{10, 1}, {20, 2}, {30, 3}, {99, 9}}},
        {9, true, {{10, 1}, {20, 2}, {30, 3}, {99, 9}}}, {1, true, {{99, 9}, {10, 1}, {20, 2}, {30, 3}}},
        {3, true, {{10, 1}, {20, 2}, {99, 9}, {30, 3}}}, {-1, false, {{10, 1}, {20, 2}, {30, 3}}},
    };
    for (const Case& c : cases) {
        ProtocolEditor editor = ThreeSteps();
        EXPECT_EQ(editor.InsertStep(99, 9, c.position), c.result) << c.position;
        EXPECT_EQ(editor.GetSteps(), c.after) << c.position;
    }
}

TEST(ProtocolEditor, PositionsOutsideTheListAreRefusedAndChangeNothing) {
    ProtocolEditor editor = ThreeSteps();
    std::uint32_t duration = 7, level = 8;
    for (int position : {0, 4}) {
        EXPECT_FALSE(editor.GetStep(duration, level, position)) << position;
        EXPECT_FALSE(editor.SetStep(1, 1, position)) << position;
        EXPECT_FALSE(editor.RemoveStep(position)) << position;
    }
    EXPECT_EQ(duration, 7u);
    EXPECT_EQ(level, 8u);
    EXPECT_EQ(editor.GetSteps(), (Steps{{10, 1}, {20, 2}, {30, 3}}));

    ASSERT_TRUE(editor.GetStep(duration, level, 3));
    EXPECT_EQ(duration, 30u);
    EXPECT_EQ(level, 3u);
    ASSERT_TRUE(editor.SetStep(5, 6, 2));
    ASSERT_TRUE(editor.RemoveStep(1));
    EXPECT_EQ(editor.GetSteps(), (Steps{{5, 6}, {30, 3}}));
}

TEST(ProtocolEditor, RemoveStepsStopsAtTheEndAndRefusesNothingToRemove) {
    ProtocolEditor editor = ThreeSteps();
    EXPECT_FALSE(editor.RemoveSteps(2, 0));
    EXPECT_FALSE(editor.RemoveSteps(0, 1));
    EXPECT_TRUE(editor.RemoveSteps(2, -3));
    EXPECT_EQ(editor.GetStepCount(), 3);
    EXPECT_TRUE(editor.RemoveSteps(2, 5));
    EXPECT_EQ(editor.GetSteps(), (Steps{{10, 1}}));

    ProtocolEditor mode = ThreeSteps();
    mode.SetMode(2);
    EXPECT_EQ(mode.GetMode(), 2);
    EXPECT_EQ(mode.GetSteps(), ThreeSteps().GetSteps());
}

TEST(ProtocolEditor, IncrementalStepsRiseUpToTheCapOfTheRun) {
    struct Case {
        int mode;
        int flywheel;
        int increase, step, total, start;
        Steps expected;
    };
    const Case cases[] = {
        {0, 7, 10, 60, 150, 50, {{60, 50}, {60, 60}, {60, 70}}},
        {1, 7, 5, 30, 150, 60, {{30, 60}, {30, 65}, {30, 70}, {30, 70}, {30, 70}}},
        // The run refuses more than 70 N whatever the flywheel.
        {1, 10, 5, 30, 150, 60, {{30, 60}, {30, 65}, {30, 70}, {30, 70}, {30, 70}}},
        {1, 14, 5, 30, 150, 120, {{30, 70}, {30, 70}, {30, 70}, {30, 70}, {30, 70}}},
        {3, 7, 1, 60, 60, 250, {{60, 200}}},
        {3, 14, 1, 60, 60, 250, {{60, 250}}},
        {2, 14, 1, 60, 60, 250, {{60, 200}}},
        {0, 7, 100, 60, 60, 1500, {{60, 1400}}},
    };
    for (const Case& c : cases) {
        ScopedFlywheel flywheel(c.flywheel);
        ProtocolEditor editor(c.mode);
        ASSERT_TRUE(editor.GenerateIncremental(c.increase, c.step, c.total, c.start));
        EXPECT_EQ(editor.GetSteps(), c.expected) << "mode " << c.mode << " flywheel " << c.flywheel;
    }
}

TEST(ProtocolEditor, RampFoldsTheRisingLevelIntoWholeLevelSteps) {
    struct Case {
        int increase, total, start;
        Steps expected;
    };
    const Case cases[] = {
        {60, 5, 100, {{1, 100}, {1, 101}, {1, 102}, {1, 103}, {1, 104}}},
        {20, 10, 100, {{1, 100}, {3, 101}, {3, 102}, {3, 103}}},
        {1, 100, 100, {{1, 100}, {60, 101}, {39, 102}}},
        {5, 1, 80, {{1, 80}}},
    };
    ScopedFlywheel flywheel(7);
    for (const Case& c : cases) {
        ProtocolEditor editor(0);
        ASSERT_TRUE(editor.GenerateRamp(c.increase, c.total, c.start));
        EXPECT_EQ(editor.GetSteps(), c.expected) << c.increase << " " << c.total << " " << c.start;
    }
}

TEST(ProtocolEditor, LongRampsEndExactlyAtTheirTotalAndNeverPassTheCap) {
    ScopedFlywheel flywheel(7);
    for (int mode : {0, 1, 2, 3}) {
        ProtocolEditor editor(mode);
        ASSERT_TRUE(editor.GenerateRamp(7, 1200, 60));
        std::uint64_t total = 0;
        for (const auto& [duration, level] : editor.GetSteps()) {
            total += duration;
            EXPECT_LE(level, ProtocolEditor::GeneratorCap(mode, 7)) << mode;
        }
        EXPECT_EQ(total, 1200u) << mode;
    }
    // Re-anchored at each whole minute: 60 per minute stays exact over ten minutes.
    ProtocolEditor editor(0);
    ASSERT_TRUE(editor.GenerateRamp(60, 600, 100));
    ASSERT_EQ(editor.GetStepCount(), 600);
    EXPECT_EQ(editor.GetSteps().back(), (ProtocolEditor::Step{1, 699}));
}

TEST(ProtocolEditor, ARampBelowItsStartStaysAtTheCap) {
    ScopedFlywheel flywheel(7);
    ProtocolEditor editor(1);
    ASSERT_TRUE(editor.GenerateRamp(60, 4, 90));
    EXPECT_EQ(editor.GetSteps(), (Steps{{1, 70}, {1, 70}, {1, 70}, {1, 70}}));
}

TEST(ProtocolEditor, RefusedGeneratorsKeepTheOldSteps) {
    for (auto generate : {+[](ProtocolEditor& e) { return e.GenerateIncremental(0, 60, 120, 50); },
                          +[](ProtocolEditor& e) { return e.GenerateIncremental(10, 0, 120, 50); },
                          +[](ProtocolEditor& e) { return e.GenerateIncremental(10, 60, 0, 50); },
                          +[](ProtocolEditor& e) { return e.GenerateRamp(0, 120, 50); },
                          +[](ProtocolEditor& e) { return e.GenerateRamp(10, 0, 50); }}) {
        ProtocolEditor editor = ThreeSteps();
        EXPECT_FALSE(generate(editor));
        EXPECT_EQ(editor.GetSteps(), ThreeSteps().GetSteps());
    }
}
