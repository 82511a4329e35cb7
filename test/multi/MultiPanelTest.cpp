/*
 * Checks the panel's workload control, its cadence lamps and the life of its suggestions on a
 * single bike. SetUp() has already run the controller, so Panel(0) exists, but no test is started
 * through it. The panel is driven directly and its records are compared. Time passes only through
 * TestTick(), two beats to a second.
 */
#include <gtest/gtest.h>

#include "multi/MultiFixture.h"

// The rules every panel shares, on one bike that has not started.
class MultiPanelRules : public MultiFixture {
protected:
    void SetUp() override {
        MultiFixture::SetUp();
        ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    }
};

TEST_F(MultiPanelRules, WorkloadStepsRangesAndValues) {
    RecordingPanel& panel = Panel(0);
    struct Case {
        const char* what;
        unsigned min, max, small, start;
        void (*act)(RecordingPanel&);
        unsigned value;
        bool changed;
    };
    // In the first case 60 less a step of 10 would be 50, so the value stops at the minimum of 55,
    // although 55 is not a multiple of the step. In the repeat case 100 goes to 105 and then to
    // 110.
    const Case cases[] = {
        {"minus stops at the minimum", 55, 700, 10, 60,
         [](RecordingPanel& p) { p.PressWorkloadButton(false); }, 55, true},
        {"minus steps down", 55, 700, 10, 70, [](RecordingPanel& p) { p.PressWorkloadButton(false); }, 60,
         true},
        {"minus at the minimum", 55, 700, 10, 60,
         [](RecordingPanel& p) {
             p.PressWorkloadButton(false);
             // Reading the value clears the changed mark of the first press, so the mark tested
             // afterwards belongs to the second press alone.
             p.GetWorkload();
             p.PressWorkloadButton(false);
         },
         55, false},
        {"plus at the maximum", 0, 700, 5, 700, [](RecordingPanel& p) { p.PressWorkloadButton(true); }, 700,
         false},
        {"a repeat steps again", 0, 700, 5, 100,
         [](RecordingPanel& p) {
             p.PressWorkloadButton(true);
             p.RepeatWorkloadButton();
         },
         110, true},
        {"a range lowers the value", 0, 1000, 5, 1000,
         [](RecordingPanel& p) { p.SetWorkloadRange(0, 700, 20, 10, 5, false); }, 700, true},
        {"a range rounds down to its step, then limits", 0, 1000, 1, 703,
         [](RecordingPanel& p) { p.SetWorkloadRange(0, 700, 20, 10, 5, false); }, 700, true},
        {"a minimum above the maximum keeps range and value", 0, 700, 5, 300,
         [](RecordingPanel& p) { p.SetWorkloadRange(800, 700, 20, 10, 5, false); }, 300, false},
    };
    for (const Case& c : cases) {
        panel.SetWorkloadRange(c.min, c.max, 20, 10, c.small, false);
        ASSERT_TRUE(panel.SetWorkload(c.start)) << c.what;
        panel.GetWorkload();
        c.act(panel);
        // Has to come before GetWorkload(), which clears the mark.
        EXPECT_EQ(panel.IsWorkloadChanged(), c.changed) << c.what;
        EXPECT_EQ(panel.GetWorkload(), c.value) << c.what;
        EXPECT_EQ(panel.workloadShown.back(), c.value) << c.what << ": the label";
    }

    // The steps of a refused range still count.
    panel.SetWorkloadRange(0, 700, 20, 10, 5, false);
    panel.SetWorkloadRange(800, 700, 20, 10, 25, false);
    EXPECT_EQ(panel.Workload().SmallStep(), 25u);
    EXPECT_EQ(panel.Workload().Maximum(), 700u);

    panel.SetWorkloadRange(0, 700, 20, 10, 5, false);
    // 710 is a multiple of the step 5 and fails on the range alone; 702 lies in the range and
    // fails on the step alone.
    EXPECT_FALSE(panel.SetWorkload(710)) << "outside the range";
    EXPECT_FALSE(panel.SetWorkload(702)) << "off the small step";
    EXPECT_TRUE(panel.SetWorkload(700));
    EXPECT_TRUE(panel.IsWorkloadChanged());
}

TEST_F(MultiPanelRules, CadenceLampsWalkInFromTheRedLeftEnd) {
    RecordingPanel& panel = Panel(0);
    panel.metronome = 60;
    panel.StartTestTimer();
    EXPECT_EQ(panel.LampPosition(), -3);
    for (int i = 0; i < 3; ++i) panel.ShowCadence(50);
    EXPECT_EQ(panel.lamps, (std::vector<int>{-3, -3, -3})) << "10 rpm slow: the red lamp stays lit";
    panel.lamps.clear();
    // Each call moves the lamp by at most one place. On the beat of 60 it walks from -3 to 0 and
    // stays; at 90 it walks on to 3 and stops.
    for (int i = 0; i < 4; ++i) panel.ShowCadence(60);
    EXPECT_EQ(panel.lamps, (std::vector<int>{-2, -1, 0, 0}));
    panel.lamps.clear();
    panel.ShowCadence(90);
    panel.ShowCadence(90);
    panel.ShowCadence(90);
    panel.ShowCadence(90);
    EXPECT_EQ(panel.lamps, (std::vector<int>{1, 2, 3, 3})) << "three lamps a side";
    // A new test beat starts from the left again.
    panel.StartTestTimer();
    EXPECT_EQ(panel.LampPosition(), -3);
}

TEST_F(MultiPanelRules, ASuggestionStandsThirtySeconds) {
    RecordingPanel& panel = Panel(0);
    // Shown before the start, while the seconds are still 0.
    panel.ShowSuggestion("before");
    panel.StartTestTimer();
    // Taken after the start, so that a clearing done by the start itself is not counted.
    const int clearsAtStart = panel.clears;
    auto tickSecond = [&] {
        panel.TestTick();
        panel.TestTick();
    };
    for (int s = 1; s < 30; ++s) tickSecond();
    EXPECT_EQ(panel.clears, clearsAtStart);
    tickSecond();
    EXPECT_EQ(panel.clears, clearsAtStart + 1) << "cleared at second 30";

    for (int s = 31; s <= 40; ++s) tickSecond();
    panel.ShowSuggestion("at 40");
    // Seconds 41 to 69 are 29 seconds after the one at which the text was shown, so it must still
    // stand; the next second is the thirtieth.
    for (int s = 41; s < 70; ++s) tickSecond();
    EXPECT_EQ(panel.suggestions, std::vector<std::string>{"at 40"});
    tickSecond();
    EXPECT_TRUE(panel.suggestions.empty()) << "cleared at second 70";
    EXPECT_EQ(panel.Seconds().Seconds(), 70);
}
