#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>

#include "config/Settings.h"
#include "exercise/protocols/ProtocolEditor.h"
#include "support/ChildProcess.h"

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

// A reference copy of the ramp generator's loop as it was when it re-anchored the level on every
// pass at a whole minute, with a limit on its passes: none where that loop never ends.
std::optional<Steps> ReferenceRampWithPassLimit(int increasePerMinute, int totalDuration, int startLevel,
                                                std::uint32_t capLevel) {
    const auto cap = static_cast<float>(capLevel);
    const float perSecond = static_cast<float>(increasePerMinute) / 60.0f;
    float level = static_cast<float>(startLevel);
    std::int64_t emitted = static_cast<std::int64_t>(std::trunc(level - 1.0f));
    std::int64_t covered = 0;
    std::int64_t pending = 0;
    // An ending loop passes each second once, and the last step's seconds past the total.
    const std::int64_t passLimit = 2 * std::int64_t{totalDuration} + 1000;
    Steps steps;
    for (std::int64_t pass = 0; covered < totalDuration; ++pass) {
        if (pass == passLimit) return std::nullopt;
        ++pending;
        if (covered > 0 && covered % 60 == 0)
            level = static_cast<float>(static_cast<std::int64_t>(startLevel) +
                                       std::int64_t{increasePerMinute} * (covered / 60));
        if (static_cast<std::int64_t>(std::trunc(level)) > emitted) {
            covered += pending;
            if (covered > totalDuration) {
                pending -= covered - totalDuration;
                covered = totalDuration;
            }
            if (level > cap) level = cap;
            emitted = static_cast<std::int64_t>(std::trunc(level));
            steps.emplace_back(static_cast<std::uint32_t>(pending), static_cast<std::uint32_t>(emitted));
            pending = 0;
        }
        level += perSecond;
    }
    return steps;
}

// Steps as a child process sends them to the test: "duration level" per line.
std::string StepsAsLines(const Steps& steps) {
    std::string lines;
    for (const auto& [duration, level] : steps) lines += std::to_string(duration) + " " + std::to_string(level) + "\n";
    return lines;
}

Steps StepsFromLines(const std::string& lines) {
    Steps steps;
    std::istringstream in(lines);
    std::uint32_t duration = 0, level = 0;
    while (in >> duration >> level) steps.emplace_back(duration, level);
    return steps;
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

// Inputs on which the level once stopped rising at a whole minute and the builder never answered again.
// Each runs in a child with a time limit, so that a ramp that never ends fails its row within seconds.
TEST(ProtocolEditor, RampsThatOnceStalledAtAWholeMinuteEndWithRisingStepsCoveringTheirTotal) {
    struct Case {
        int increase, total, start;
        std::size_t steps;
    };
    const Case cases[] = {
        {1, 59999, 100, 1001},  // 999:59, stalled at 992 minutes
        {5, 14400, 200, 1201},  // 240:00, stalled at 239 minutes
        {3, 14161, 499, 710},   // 236:01, stalled at 236 minutes: the total's last second
        {1, 34021, 500, 569},   // 567:01, stalled at 567 minutes
    };
    const std::uint32_t cap = ProtocolEditor::GeneratorCap(0, Settings::Instance().GetFlywheelMax());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.increase) + " per minute for " + std::to_string(c.total) + " s from " +
                     std::to_string(c.start));
        const ChildOutcome child = RunInChild({.timeLimitSeconds = 5}, [&c] {
            ProtocolEditor editor(0);
            if (!editor.GenerateRamp(c.increase, c.total, c.start)) return std::string("refused");
            return StepsAsLines(editor.GetSteps());
        });
        EXPECT_TRUE(child.Returned()) << child.text;
        if (!child.Returned()) continue;
        const Steps steps = StepsFromLines(child.text);
        EXPECT_EQ(steps.size(), c.steps);
        EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), std::uint64_t{0},
                                  [](std::uint64_t sum, const auto& step) { return sum + step.first; }),
                  static_cast<std::uint64_t>(c.total));
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; }));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), (ProtocolEditor::Step{1, static_cast<std::uint32_t>(c.start)}));
        EXPECT_LE(steps.back().second, cap);
    }
}

// Every ramp that ended before keeps its steps exactly.
TEST(ProtocolEditor, ARampTheReferenceLoopEndsHasTheReferenceSteps) {
    struct CapOf {
        int mode, flywheel;
    };
    const CapOf caps[] = {{0, 7}, {1, 7}, {1, 14}, {2, 10}, {3, 14}};
    int compared = 0;
    for (const CapOf& capOf : caps) {
        ScopedFlywheel flywheel(capOf.flywheel);
        const std::uint32_t cap = ProtocolEditor::GeneratorCap(capOf.mode, capOf.flywheel);
        for (int increase : {1, 2, 3, 5, 7, 13, 59, 60, 61, 200})
            for (int start : {0, 1, 99, 100, 250, 500})
                for (int total : {1, 59, 60, 61, 3601, 14161}) {
                    const std::optional<Steps> reference =
                        ReferenceRampWithPassLimit(increase, total, start, cap);
                    if (!reference) continue;
                    ProtocolEditor editor(capOf.mode);
                    ASSERT_TRUE(editor.GenerateRamp(increase, total, start));
                    ASSERT_EQ(editor.GetSteps(), *reference)
                        << "mode " << capOf.mode << " flywheel " << capOf.flywheel << ": " << increase
                        << " per minute for " << total << " s from " << start;
                    ++compared;
                }
    }
    EXPECT_GT(compared, 0);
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
