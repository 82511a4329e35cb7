/*
 * Checks what happens while tests run: prompts, locks, suggestions, alarms, cool-downs and gaps in
 * the readings, second by second. The tests choose persons and protocols, call StartAll and then
 * move a bike's clock with TickSeconds, changing the fake ergometer's pulse or reading between
 * ticks. TickToEnd carries a bike on until its test is over. Bikes are ticked separately, so one
 * can be minutes ahead of another. Where a test runs several set-ups in turn, it resets the
 * controller before the next Run.
 */
#include <gtest/gtest.h>

#include "base/TextFormat.h"
#include "config/Settings.h"
#include "exercise/who_ymca/WHOTest.h"
#include "multi/MultiFixture.h"

using MultiTick = MultiFixture;

namespace {

// The last n values in their order. n must not be larger than the vector, or the range would begin
// before its first element.
std::vector<std::int32_t> Tail(const std::vector<std::int32_t>& values, size_t n) {
    return {values.end() - static_cast<std::ptrdiff_t>(n), values.end()};
}

}  // namespace

TEST_F(MultiTick, BorgPromptsFollowTheFullMinutesOnlyWithBorgOn) {
    const int protocol = AddProtocol("Plain", {});
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    AddErgometer("COM5");
    AddErgometer("COM6");
    // Sets up two bikes, since StartAll needs a person and a protocol on both, but the checks tick
    // bike 0 only. Persons, protocol and ergometers are made once outside and shared by the runs
    // with and without Borg.
    const auto start = [&](bool borg) {
        MultiChoice choice = Choice(MultiTestKind::Incremental, 2);
        choice.borg = borg;
        ASSERT_TRUE(Run(choice));
        Bike(0).OnPersonSelected(ola);
        Bike(0).OnProtocolSelected(protocol);
        Bike(1).OnPersonSelected(eva);
        Bike(1).OnProtocolSelected(protocol);
        controller->StartAll();
    };
    start(true);
    EXPECT_TRUE(Panel(0).borgHeadingEnabled);
    // The box lists the Borg scale from 6 upwards, so index 7 stands for 6 + 7 = 13.
    Panel(0).borgIndex = 7;  // "13 - Somewhat hard"
    TickSeconds(0, 130);

    const auto at = [](int minute) {
        return FormatText(Text("SingleMultiTestCtrl", "_BorgIndexAt"), {minute});
    };
    EXPECT_EQ(Panel(0).borgHeadings, (std::vector<std::pair<int, std::string>>{{60, at(1)}, {120, at(2)}}));
    // The box opens on the full minute and closes 16 seconds later, when its value is taken: open
    // at 60, closed at 76, open again at 120. The next value would be taken at 136, and 130 ticks
    // do not get there.
    EXPECT_EQ(Panel(0).borgBoxChanges,
              (std::vector<RecordingPanel::BorgChange>{{true, 60}, {false, 76}, {true, 120}}));
    EXPECT_EQ(Bike(0).BorgValues(), std::vector<std::int32_t>{13}) << "the test ends before second 136";

    // The stop before six minutes fails the test; the heading names its last minute.
    Bike(0).Stop();
    ASSERT_TRUE(TickToEnd(0));
    EXPECT_FALSE(Bike(0).Succeeded());
    EXPECT_EQ(Panel(0).strip, PanelStrip::Failed);
    EXPECT_EQ(Panel(0).borgHeading, at(2));

    // Borg off: nothing of it.
    controller.reset();
    start(false);
    TickSeconds(0, 130);
    EXPECT_FALSE(Panel(0).borgHeadingEnabled);
    EXPECT_TRUE(Panel(0).borgHeadings.empty());
    EXPECT_TRUE(Panel(0).borgBoxChanges.empty());
    EXPECT_TRUE(Bike(0).BorgValues().empty());
}

TEST_F(MultiTick, AnIncrementalCooldownRecordsItsWorkloadEverySecond) {
    const int protocol = AddProtocol("Cool", {.start = 100, .cooldownSeconds = 60, .cooldownWorkload = 40});
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    Bike(0).OnProtocolSelected(protocol);
    controller->StartAll();
    TickSeconds(0, 20);
    EXPECT_EQ(Tail(Bike(0).WorkloadPerSecond(), 3), (std::vector<std::int32_t>{100, 100, 100}));
    // With a cool-down in the protocol, Stop does not end the test but begins the cool-down, so
    // the following ticks go on recording.
    Bike(0).Stop();
    TickSeconds(0, 10);
    // All ten cool-down seconds carry 40 W, the first one included; none still shows the 100 W
    // from before the stop.
    EXPECT_EQ(Tail(Bike(0).WorkloadPerSecond(), 10), std::vector<std::int32_t>(10, 40));
    EXPECT_TRUE(Panel(0).readings.back().inCooldown);
    ASSERT_TRUE(TickToEnd(0));
    EXPECT_TRUE(Bike(0).Succeeded()) << "the end of the cool-down";
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", "_CooldownFinish")));
}

TEST_F(MultiTick, AnAstrandLockShowsTheFinalBandOfTheWorkload) {
    AddErgometer("COM5", 140);
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    ASSERT_TRUE(Panel(0).SetWorkload(900));
    controller->StartAll();
    // The workload is locked at the end of the third minute: at second 179 the buttons still work,
    // and the 180th tick disables them.
    TickSeconds(0, 179);
    EXPECT_TRUE(Panel(0).workloadButtonsEnabled);
    TickSeconds(0, 1);
    EXPECT_FALSE(Panel(0).workloadButtonsEnabled);
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", "_WorkloadSelectOver")));
    // Men at 900 kpm/min: 118 to 170 bpm.
    EXPECT_TRUE(Suggested(0, FormatText(Text("SingleMultiTestCtrl", "_FinalHRLimits"), {118, 170})));
}

TEST_F(MultiTick, AWhoLevelOpensAboveTheLockedWorkloadWithItsSuggestion) {
    AddErgometer("COM5", 110);
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    controller->StartAll();
    // The workload changes at second 5 while level 1 is still open. Another 26 ticks lead to
    // second 31, just past the lock at 30, so 75 is the value kept for the level.
    TickSeconds(0, 5);
    ASSERT_TRUE(Panel(0).SetWorkload(75));
    TickSeconds(0, 26);
    EXPECT_EQ(Bike(0).Who()->GetLevelWorkload(1), 75u);
    EXPECT_FALSE(Panel(0).workloadButtonsEnabled) << "level 1 locked at second 30";

    // The clock stands at 31, so 211 more ticks lead to second 242, shortly after level 1 ends at
    // 240 and level 2 opens.
    TickSeconds(0, 242 - 31);
    EXPECT_TRUE(Panel(0).workloadButtonsEnabled);
    const WorkloadSelection& range = Panel(0).Workload();
    // One small step above the locked level: 75 + 5 = 80. A level can therefore not repeat or
    // undercut the one before it.
    EXPECT_EQ(range.Minimum(), 80u);
    EXPECT_EQ(range.Maximum(), 700u);
    EXPECT_EQ(range.SmallStep(), 5u);
    EXPECT_EQ(range.MediumStep(), 10u);
    EXPECT_EQ(range.BigStep(), 20u);
    const int w = Bike(0).Who()->GetSuggestedWorkload();
    const int hr = Bike(0).Who()->GetTargetHeartRate();
    EXPECT_EQ(Panel(0).Workload().Value(), static_cast<unsigned>(w));
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", "_AdjustWorkload")));
    // The panel words its suggestions as bands of 10 either side of the value, for the workload
    // and for the heart rate. The selection itself is already set to the middle, w.
    EXPECT_TRUE(
        Suggested(0, FormatText(Text("SingleMultiTestCtrl", "_WorkloadSuggestion"), {w - 10, w + 10})));
    EXPECT_TRUE(
        Suggested(0, FormatText(Text("SingleMultiTestCtrl", "_HeartRateSuggestion"), {hr - 10, hr + 10})));
}

TEST_F(MultiTick, TheAcceptedHeartRateOfACooldownIsKept) {
    const int cool = AddProtocol("Cool", {.cooldownSeconds = 60});
    const int plain = AddProtocol("Plain", {});
    auto first = AddErgometer("COM5", 120);
    auto second = AddErgometer("COM6", 120);
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 2)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    Bike(0).OnProtocolSelected(cool);
    Bike(1).OnPersonSelected(AddPerson("Eva"));
    Bike(1).OnProtocolSelected(plain);
    controller->StartAll();
    // Bike 0 needs just a running test to stop into its cool-down, whereas bike 1 has no cool-down
    // and must get past six minutes to succeed.
    TickSeconds(0, 30);
    TickSeconds(1, 370);

    Bike(0).Stop();
    TickSeconds(0, 1);
    EXPECT_EQ(Bike(0).AcceptedHr(), 120) << "the cool-down's start";
    // The pulse falls during the cool-down, so a heart rate taken at its end would be 100 and
    // could be told from the 120 taken at its start.
    first->pulse = 100;
    ASSERT_TRUE(TickToEnd(0));
    // A tick after the end of the cool-down brings the test's pass with the newer heart rate.
    Bike(0).OnTick();
    EXPECT_EQ(Bike(0).AcceptedHr(), 120);

    // Outside a cool-down the pass gives it.
    second->pulse = 100;
    // These 20 seconds let the new pulse reach the readings before the stop. They bring bike 1 to
    // second 390.
    TickSeconds(1, 20);
    Bike(1).Stop();
    ASSERT_TRUE(TickToEnd(1));
    EXPECT_TRUE(Bike(1).Succeeded()) << "stopped after six minutes";
    EXPECT_EQ(Bike(1).AcceptedHr(), 100);
}

TEST_F(MultiTick, TheHeartRateAlarmGoesBelowThreeQuartersOfTheMaximum) {
    // Steps of 600 seconds keep the workload from changing within the few seconds of this test.
    const int protocol = AddProtocol("Long steps", {.stepSeconds = 600});
    auto ergometer = AddErgometer("COM5", 175);
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    Bike(0).OnProtocolSelected(protocol);
    // Must follow the choice of the person, which writes the maximum computed from the age into
    // the panel.
    Panel(0).maxHeartRate = 200;
    controller->StartAll();
    // 175 is 85 % or more of 200: the alarm blinks once a second.
    TickSeconds(0, 1);
    ASSERT_TRUE(Panel(0).heartRateAlarm);
    // 150 is 75 % of 200, the lower limit itself. The alarm starts at 170 (85 %) but is kept down
    // to 150, so a pulse wavering between the two does not switch it on and off.
    ergometer->pulse = 150;
    TickSeconds(0, 5);
    EXPECT_TRUE(Panel(0).heartRateAlarm) << "exactly 75 %";
    // 149 is 74.5 % of 200, the first whole pulse below the limit, and a single tick is enough to
    // end the alarm.
    ergometer->pulse = 149;
    TickSeconds(0, 1);
    EXPECT_FALSE(Panel(0).heartRateAlarm);
}

TEST_F(MultiTick, TheTestsFollowTheMultiTestsChoicesNotTheSingleTestSettings) {
    // Both single-test settings are switched on while the multi-test choice asks for neither, so
    // any trace of them below would show that they leaked in.
    Settings::Instance().AutomaticAstrand = true;
    Settings::Instance().Cooldown = true;
    AddErgometer("COM5", 130);
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    controller->StartAll();
    ASSERT_TRUE(TickToEnd(0));
    EXPECT_TRUE(Bike(0).Succeeded());
    // The Astrand test ends at its six minutes; a cool-down taken over from the settings would
    // carry the clock further.
    EXPECT_EQ(Bike(0).LastSample().Second, 360) << "no cool-down";
    for (const char* key :
         {"_AstrandControlNo", "_AstrandControlDone", "_AstrandControlStart", "_CooldownStart"})
        EXPECT_FALSE(Suggested(0, Text("SingleMultiTestCtrl", key))) << key;

    // A cool-down chosen for the multi-ergometer test runs whatever the settings say.
    controller.reset();
    Settings::Instance().Cooldown = false;
    MultiChoice choice = Choice(MultiTestKind::YMCA, 1);
    choice.cooldown = true;
    ASSERT_TRUE(Run(choice));
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", "_CooldownOn")));
    Bike(0).OnPersonSelected(AddPerson("Eva", "F"));
    ergometers["COM5"]->pulse = 100;  // low enough for all three stages
    controller->StartAll();
    ASSERT_TRUE(TickToEnd(0));
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", "_CooldownStart")));
    // Three stages of 180 seconds end at 540; the cool-down fills the remaining 60.
    EXPECT_EQ(Bike(0).LastSample().Second, 600);
}

// A tick without a reading holds the test's clock: whether the link is lost or
// a busy machine let the reading age, the workload list and the readings hold
// with it, so each recorded second keeps its own workload.
TEST_F(MultiTick, TicksWithoutAReadingRecordNoWorkloadAndALostLinkIsShownMeanwhile) {
    for (const bool linkLost : {false, true}) {
        SCOPED_TRACE(linkLost ? "lost link" : "reading aged");
        auto ergometer = AddErgometer("COM5", 130);
        ASSERT_TRUE(Run(Choice(MultiTestKind::Manual, 1)));
        Bike(0).OnPersonSelected(AddPerson("Ola"));
        ASSERT_TRUE(Panel(0).SetWorkload(100));
        controller->StartAll();
        TickSeconds(0, 10);
        // Counts from before the gap, so that the checks compare growth and need not know how many
        // readings ten seconds produce.
        const size_t readingsBefore = Panel(0).readings.size();
        const size_t lampsBefore = Panel(0).lamps.size();

        ergometer->reading = false;
        ergometer->linkLost = linkLost;
        // Changed while no reading comes in: 200 must not appear for the held seconds, but apply
        // from second 11 on.
        ASSERT_TRUE(Panel(0).SetWorkload(200));
        TickSeconds(0, 45);
        EXPECT_EQ(Bike(0).LastSample().Second, 10) << "the clock holds";
        EXPECT_EQ(Bike(0).WorkloadPerSecond().size(), 10u);
        EXPECT_EQ(Panel(0).readings.size(), readingsBefore);
        EXPECT_EQ(Panel(0).IsLinkLostShown(), linkLost);
        // The panel is blanked once when the loss is noticed, not again on each of the 45 ticks. A
        // reading that merely aged blanks nothing.
        EXPECT_EQ(Panel(0).blanks, linkLost ? 1 : 0);
        EXPECT_EQ(Suggested(0, Text("SingleMultiTestCtrl", "_ConnectionLost")), linkLost);
        if (linkLost) {
            EXPECT_EQ(Panel(0).lamps.size(), lampsBefore) << "no cadence from before the loss";
            ASSERT_FALSE(Panel(0).suggestions.empty()) << "the loss stays said however long it lasts";
            EXPECT_EQ(Panel(0).suggestions.back(), Text("SingleMultiTestCtrl", "_ConnectionLost"));
        }

        ergometer->reading = true;
        ergometer->linkLost = false;
        // Five ticks after the gap move the clock from 10 to 15, as if the 45 ticks in between had
        // not been.
        TickSeconds(0, 5);
        EXPECT_EQ(Bike(0).LastSample().Second, 15);
        EXPECT_EQ(Suggested(0, Text("SingleMultiTestCtrl", "_ConnectionBack")), linkLost);
        EXPECT_FALSE(Panel(0).IsLinkLostShown());
        // Ten seconds at 100 W before the gap and five at 200 W after it. An entry recorded during
        // the gap would shift the later workloads against their seconds.
        std::vector<std::int32_t> expected(10, 100);
        expected.insert(expected.end(), 5, 200);
        EXPECT_EQ(Bike(0).WorkloadPerSecond(), expected);
        // The samples have one more entry than the workloads, 16 against 15, because they also
        // hold second 0.
        EXPECT_EQ(Bike(0).GetTest()->GetSamples().size(), expected.size() + 1) << "and second 0";
        controller.reset();
    }
}

namespace {

// One kind of test, the second at which its first heart rate check falls due, and the message
// expected when that check finds no pulse.
struct MissingHeartRateCase {
    const char* name;
    MultiTestKind kind;
    int seconds;      // through the first stage end, level end or steady-state check
    const char* key;  // what the panel says follows from it
};

class MultiTickWithoutHeartRate : public MultiFixture,
                                  public ::testing::WithParamInterface<MissingHeartRateCase> {};

}  // namespace

// A belt without contact reads 0 on every ergometer alike: the panel says the
// heart rate is missing and what follows from it for its kind, and a YMCA
// bike takes the table's lightest stage, never a heavier one.
TEST_P(MultiTickWithoutHeartRate, ThePanelSaysWhatTheMissingHeartRateMeans) {
    const MissingHeartRateCase& c = GetParam();
    AddErgometer("COM5", 0);
    ASSERT_TRUE(Run(Choice(c.kind, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    controller->StartAll();
    // Two seconds beyond the check, so that its message has been given by the time the panel is
    // read.
    TickSeconds(0, c.seconds + 2);
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", c.key)));
    // Only a YMCA test picks its next stage from the heart rate table, so only there is a new
    // workload announced: 600 kpm/min, the lightest.
    if (c.kind == MultiTestKind::YMCA) {
        EXPECT_TRUE(Suggested(0, FormatText(Text("SingleMultiTestCtrl", "_WorkloadChangedKpm"), {600})));
    }
}

// The last argument turns the case's name into the end of the test's name. GoogleTest requires
// these names to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MultiTickWithoutHeartRate,
    ::testing::Values(MissingHeartRateCase{"Ymca", MultiTestKind::YMCA, 180, "_HeartRateMissingStage"},
                      MissingHeartRateCase{"Who", MultiTestKind::WHO, 240, "_HeartRateMissingLevel"},
                      MissingHeartRateCase{"Astrand", MultiTestKind::Astrand, 360,
                                           "_HeartRateMissingSteady"}),
    [](const auto& info) { return std::string(info.param.name); });
