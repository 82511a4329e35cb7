/*
 * Checks how a PWC record and its samples become what the analysis shows: converted units, date
 * and title texts, chart curves with their axis limits, and rounded results. The fixture holds one
 * record with a 50 W start, 25 W steps and 120 s stages. A test sets the record's fields and
 * samples first and then builds a PWCAnalyze on it, from which the charts and result texts are
 * computed.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "base/DateTime.h"
#include "exercise/pwc/PwcAnalysisDisplay.h"
#include "support/DataManagerFixture.h"
#include "support/StageWindowSamples.h"

namespace {

using Sample = TestParams::TestData;
using namespace pwc_display;

TEST(PwcDisplayUnits, WeightsAndHeightsInBothUnits) {
    EXPECT_EQ(analyze_frame::ShownPersonWeight(80000, false), 176);
    EXPECT_EQ(analyze_frame::ShownPersonWeight(80500, true), 80);
    EXPECT_EQ(TestWeight(80.0, false), 176.21145374449338);
    EXPECT_EQ(TestWeight(80.5, true), 80.5);
    EXPECT_EQ(HeightText(180, false), "5'10''");
    EXPECT_EQ(HeightText(183, false), "6'0''");
    EXPECT_EQ(HeightText(180, true), "180");
}

TEST(PwcDisplayTexts, DateOfTestAndTestType) {
    // Day, month and hour get no leading zero, minutes and seconds do, and two spaces part date
    // and time.
    const double created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3);
    EXPECT_EQ(DateOfTestText(created), "5.3.2024  9:07:03");
    EXPECT_EQ(DateOfTestText(DateTime::EncodeDate(2024, 12, 15) + DateTime::EncodeTime(14, 30, 59)),
              "15.12.2024  14:30:59");
    EXPECT_EQ(TestTypeText(170), "PWC 170");
}

class PwcChartsTest : public DataManagerFixture {
protected:
    // One sample per second up to `last`, at `watts` from the start.
    PwcCharts Charts(int last, int watts, const std::string& info = {}) {
        record.Data.clear();
        // Filled newest first, while the curves come out oldest first. The remainders tie a value
        // to its second: 45 s gives 100 + 5 bpm.
        for (int s = last; s >= 0; --s) record.Data.push_back({s, 100 + s % 40, watts, 0, 60 + s % 3});
        PWCAnalyze analyze(&record, *m);
        return ComputeCharts(analyze, info, 220);
    }
    void SetUp() override {
        DataManagerFixture::SetUp();
        record.TimePeriod = 120;
        record.StartWatt = 50;
        record.IncreaseWatt = 25;
        record.HRLimit = 170;
    }
    CIxoPWC record;
};

TEST_F(PwcChartsTest, CurvesFollowTheSamplesAndTheProtocolStairs) {
    const PwcCharts c = Charts(250, 100);
    ASSERT_EQ(c.heartRate.size(), 251u);
    EXPECT_EQ(c.heartRate.front().x, 0);
    EXPECT_EQ(c.heartRate.back().x, 250);
    EXPECT_EQ(c.heartRate[45].y, 105);
    EXPECT_EQ(c.rpm[2].y, 62);
    EXPECT_EQ(c.power[7].y, 600);
    // The stairs step on the stage end itself, 120 s, and follow the protocol, not the flat 100 W
    // of the samples.
    EXPECT_EQ(c.workload[119].y, 50);
    EXPECT_EQ(c.workload[120].y, 75);
    EXPECT_EQ(c.workload[240].y, 100);
    EXPECT_EQ(c.testTimeMax, 250);
    EXPECT_EQ(c.analyzeTimeMax, 250);
    ASSERT_EQ(c.pwcLine.size(), 2u);
    EXPECT_EQ(c.pwcLine[0].x, 0);
    EXPECT_EQ(c.pwcLine[0].y, 170);
    // The target line runs 10 s past the last sample; the value's marker sits at a ninth of the
    // time axis.
    EXPECT_EQ(c.pwcLine[1].x, 260);
    EXPECT_EQ(c.pwcLine[1].y, 170);
    EXPECT_DOUBLE_EQ(c.pwcValue.x, 250.0 / 9);
    EXPECT_EQ(c.pwcValue.y, 170);
}

// The protocol's stairs hold where the test held the load: a stage without
// a heart rate kept 75 W, and the stairs do not climb over it.
TEST_F(PwcChartsTest, TheStairsHoldWhereAStageHeldTheLoad) {
    record.Data.clear();
    for (int s = 600; s >= 0; --s) {
        const int stage = s == 0 ? 0 : (s - 1) / 120;  // 0 for stage 1
        // Seconds 231 to 240 read 0, which is 10 of the 15 s that end stage 2, so stage 3 stays at
        // 75 W.
        const int heartRate = stage == 1 && s > 230 ? 0 : 110 + 10 * stage;
        const int watts = std::array{50, 75, 75, 100, 125}[static_cast<size_t>(stage)];
        record.Data.push_back({s, heartRate, watts, 0, 60});
    }
    PWCAnalyze analyze(&record, *m);
    const PwcCharts c = ComputeCharts(analyze, {}, 220);
    ASSERT_EQ(c.workload.size(), 601u);
    for (const auto& [second, watts] :
         {std::pair{119, 50}, std::pair{120, 75}, std::pair{239, 75}, std::pair{240, 75}, std::pair{359, 75},
          std::pair{360, 100}, std::pair{480, 125}, std::pair{600, 125}})
        EXPECT_EQ(c.workload[static_cast<size_t>(second)].y, watts) << second;
}

TEST_F(PwcChartsTest, ThePowerAxisEndsAtTheNextHundredAboveThePeak) {
    struct Case {
        int watts;
        double axisMax;
    };
    // The end lies strictly above the peak at 6 kpm/min per watt: 108 W is 648 and gives 700, and
    // 100 W, exactly 600, gives 700 too.
    for (const Case& c : {Case{100, 700}, Case{108, 700}, Case{0, 100}, Case{150, 1000}})
        EXPECT_EQ(Charts(10, c.watts).powerAxisMax, c.axisMax) << c.watts;
}

TEST_F(PwcChartsTest, TheCooldownAreaCoversTheSecondsAfterTheLastWholeMinute) {
    // 725 s hold 12 whole minutes, so the area starts at 720 s. The words in the info text switch
    // it on, and its height is the 220 passed in.
    const PwcCharts after = Charts(725, 100, "Chosen. Cool Down on. Done.");
    ASSERT_EQ(after.cooldown.size(), 2u);
    EXPECT_EQ(after.cooldown[0].x, 720);
    EXPECT_EQ(after.cooldown[1].x, 725);
    EXPECT_EQ(after.cooldown[0].y, 220);
    EXPECT_EQ(after.cooldown[1].y, 220);
    // A last sample on the minute still gives two points, both at 720 s.
    const PwcCharts onMinute = Charts(720, 100, "Cool Down on.");
    ASSERT_EQ(onMinute.cooldown.size(), 2u);
    EXPECT_EQ(onMinute.cooldown[0].x, 720);
    EXPECT_EQ(onMinute.cooldown[1].x, 720);
    EXPECT_TRUE(Charts(725, 100, "Cool Down off.").cooldown.empty());
}

TEST_F(PwcChartsTest, WithoutAStagePeriodOnlyTheTargetIsDrawn) {
    record.TimePeriod = 0;
    const PwcCharts c = Charts(300, 100, "Cool Down on.");
    EXPECT_TRUE(c.heartRate.empty());
    EXPECT_TRUE(c.power.empty());
    EXPECT_TRUE(c.workload.empty());
    EXPECT_TRUE(c.cooldown.empty());
    EXPECT_EQ(c.powerAxisMax, 100);
    EXPECT_EQ(c.pwcLine.size(), 2u);
    EXPECT_EQ(c.pwcValue.y, 170);
}

TEST_F(PwcChartsTest, WithoutSamplesTheTimeAxesKeepTheirDesignLength) {
    PWCAnalyze analyze(&record, *m);
    const PwcCharts c = ComputeCharts(analyze, "Cool Down on.", 220);
    // With no sample the axes end at 25 s, and the line (25 + 10) and the marker (25 / 9) follow
    // from that.
    EXPECT_EQ(c.testTimeMax, 25);
    EXPECT_EQ(c.analyzeTimeMax, 25);
    EXPECT_TRUE(c.heartRate.empty());
    EXPECT_TRUE(c.cooldown.empty());
    ASSERT_EQ(c.pwcLine.size(), 2u);
    EXPECT_EQ(c.pwcLine[1].x, 35);
    EXPECT_DOUBLE_EQ(c.pwcValue.x, 25.0 / 9);
}

}  // namespace

namespace {

TEST_F(PwcChartsTest, ResultsShowTwoDecimalsAndADashWithoutAStoredWeight) {
    // 25 W x (150 - 128) / (152 - 128) + 50 W = 72.92 W, and over 80 kg 0.91 W/kg.
    record.Data = OverStageWindows({{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}});
    record.HRLimit = 150;
    record.PersonWeight = 80;
    PWCAnalyze weighed(&record, *m);
    EXPECT_EQ(PwcText(weighed), "72,92");
    EXPECT_EQ(PwcKgText(weighed), "0,91");
    record.PersonWeight = 0;
    PWCAnalyze unweighed(&record, *m);
    EXPECT_EQ(PwcText(unweighed), "72,92");
    EXPECT_EQ(PwcKgText(unweighed), "\u2013");
}

}  // namespace
