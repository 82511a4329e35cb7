/*
 * Checks the three ways a WHO result leaves the program: the chart, the printed report and the
 * clipboard text. The chart is calculated from plain numbers, while the report tests fill a record
 * and a person, run WhoAnalyze on them and read the parameters of the built report back as text.
 * The clipboard tests skip the analysis and pass finished values, so their expected lines depend
 * on the formatting alone. Labels come from the shared TextCtrl instance, which one test loads
 * with other texts and has to put back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/who_ymca/WhoAnalysisDisplay.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/WhoClipboardText.h"
#include "exercise/who_ymca/WhoReport.h"
#include "support/AnalyzeFixture.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

TEST(WhoDisplay, TheLineMeetsTheMaximalHeartRateAtTheMaximalWorkload) {
    CIxoThreeStages levels;
    levels.Power1 = 50, levels.Power2 = 100, levels.Power3 = 150;
    levels.Rate1 = 120, levels.Rate2 = 140, levels.Rate3 = 160;
    const who_display::AnalyzeChart chart = who_display::ComputeAnalyzeChart(levels, 190, 225);
    ASSERT_EQ(chart.points.size(), 3u);
    EXPECT_EQ(chart.points[1].x, 100);
    EXPECT_EQ(chart.points[1].y, 140);
    ASSERT_EQ(chart.line.size(), 2u);
    // The line runs from 20 W below the first level to 20 W beyond the maximal workload: 50 - 20 =
    // 30 and 225 + 20 = 245. With a slope of 20 / 50 its ends lie at 120 - 20 x 0.4 = 112 and 120
    // + 195 x 0.4 = 198.
    EXPECT_NEAR(chart.line[0].x, 30, 1e-9);
    EXPECT_NEAR(chart.line[0].y, 112, 1e-4);
    EXPECT_NEAR(chart.line[1].x, 245, 1e-9);
    EXPECT_NEAR(chart.line[1].y, 198, 1e-4);
    ASSERT_EQ(chart.vertical.size(), 2u);
    EXPECT_EQ(chart.vertical[0].x, 225);
    EXPECT_EQ(chart.vertical[0].y, 190);
    EXPECT_EQ(chart.vertical[1].y, 92.7);

    // The heart rates' mean truncates: (121 + 140) / 2 = 130, slope 30 / 75.
    levels.Rate1 = 121;
    // An untruncated mean of 130.5 would give a slope of 29.5 / 75 and start the line at 112.8, so
    // the tight tolerance tells the two apart.
    EXPECT_NEAR(who_display::ComputeAnalyzeChart(levels, 190, 225).line[0].y, 112, 1e-4);

    // Powers whose mean equals the third level give no slope and no line.
    levels.Power1 = 100, levels.Power2 = 200, levels.Power3 = 150;
    EXPECT_TRUE(who_display::ComputeAnalyzeChart(levels, 190, 225).line.empty());
}

// Holds a recorded test whose results are valid; each test changes single fields before it builds
// a report. The person and the test carry different weights, so a printed 80 proves that the
// report takes the weight stored with the test.
class WhoOutput : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        person.Weight = 75000;
        test = CIxoWHO(&person);
        test.Power1 = 60, test.Power2 = 90, test.Power3 = 120;
        test.Rate1 = 100, test.Rate2 = 120, test.Rate3 = 140;
        test.MaxHeartRate = 190;
        test.PersonWeight = 80;
        test.Recorded = 1;
    }
    // Analyses the record anew on each call, so a change to test or person shows in the next
    // report. The analysis ends with this call, while the report is read after it.
    report::Report Report(bool metric = true, int reportType = 0) {
        WhoAnalyze analysis(&test, *m);
        return who_report::BuildWhoReport({test, person, analysis, metric, reportType});
    }
    CIxoWHO test;
};

TEST_F(WhoOutput, ReportNamesPagesAndParameters) {
    test.Power1 = 82.5f;
    report::Report recorded = Report();
    EXPECT_EQ(recorded.Name(), "WHOAnalyze");
    ASSERT_EQ(recorded.PageCount(), 1);
    EXPECT_EQ(recorded.Pages()[0].name, "WHOAnalyze.FirstPage");
    EXPECT_NE(recorded.Pages()[0].FindImage("AnalyzeChart"), nullptr);
    EXPECT_EQ(recorded.Parameter("WorkloadLevelOne"), "82,5");
    EXPECT_EQ(recorded.Parameter("HeartRateLevelThree"), "140");
    EXPECT_EQ(recorded.Parameter("TestType"), "WHO");
    EXPECT_EQ(recorded.Parameter("Sex"), "Male");
    EXPECT_EQ(recorded.Parameter("Weight"), "80");
    EXPECT_EQ(recorded.Parameter("Height"), "180");
    EXPECT_EQ(recorded.Parameter("MaxHR"), "190");
    EXPECT_EQ(recorded.Parameter("WorkloadWattText"), TextCtrl::Instance().GetText("BaseAnalyze", "WorkloadWattText"));
    // Two missing texts would also compare equal above, so the label must be shown to exist.
    EXPECT_FALSE(recorded.Parameter("WorkloadWattText").empty());

    report::Report withGraph = Report(false, 1);
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_EQ(withGraph.Pages()[1].name, "TestGraphPage");
    // Without metric units the weight is 80 / 0.454, printed with a decimal comma and all its
    // digits. The height is 180 / 2.54 = 70.87 inches, that is 5 feet and 10.87 inches, and the
    // fraction is dropped.
    EXPECT_EQ(withGraph.Parameter("Weight"), "176,211453744493");
    EXPECT_EQ(withGraph.Parameter("Height"), "5'10''");

    // Report type 1 adds the graph page only to a recorded test: entered by hand, the same type
    // gives one page, and that page has no chart.
    test.Recorded = 0;
    person.Sex = "F";
    report::Report manual = Report(true, 1);
    EXPECT_EQ(manual.Name(), "WHOManualAnalyze");
    ASSERT_EQ(manual.PageCount(), 1);
    EXPECT_EQ(manual.Pages()[0].FindImage("AnalyzeChart"), nullptr);
    EXPECT_EQ(manual.Parameter("Sex"), "Female");
}

// The report says what the window says: no value and no class, printed as
// dashes, and why.
TEST_F(WhoOutput, ATestWithoutAValuePrintsDashesAndWhy) {
    const struct {
        int rate3;
        ResultGap reason;
    } cases[] = {{120, ResultGap::HeartRateNotRising}, {0, ResultGap::LevelWithoutHeartRate}};
    for (const auto& c : cases) {  // no rising line; stopped in the third level
        test.Rate1 = test.Rate2 = 120;
        test.Rate3 = c.rate3;
        report::Report report = Report();
        EXPECT_EQ(report.Parameter("MaximalO2lmin"), "\u2013") << c.rate3;
        EXPECT_EQ(report.Parameter("MaximalO2mlkgmin"), "\u2013") << c.rate3;
        EXPECT_EQ(report.Parameter("Classification"), "\u2013") << c.rate3;
        // A level that was reached keeps its heart rate even when the result is missing; only a
        // rate of 0 becomes a dash.
        EXPECT_EQ(report.Parameter("HeartRateLevelThree"), c.rate3 ? "120" : "\u2013") << c.rate3;
        EXPECT_EQ(report.Parameter("ResultNote"), ResultGapText(c.reason)) << c.rate3;
    }
}

// Samples go in newest first and the cadence and tag cells oldest first, so the builder has to
// bring the two orders together. A last second of -1 runs neither loop and gives a test without
// samples.
WhoClipboardInput ClipboardInput(int lastSecond) {
    WhoClipboardInput in;
    in.firstName = "Eva";
    in.lastName = "Lund";
    in.dateOfTest = "5.3.2024  9:07:03";
    in.power1 = 82.5f, in.power2 = 90, in.power3 = 120;
    in.rate1 = 100, in.rate2 = 120, in.rate3 = 140;
    in.maxWorkload = 195;
    in.maxHeartRate = 190;
    in.vo2lmin = "2,65";
    in.vo2mlkgmin = "35,34";
    for (int s = lastSecond; s >= 0; --s) in.samples.push_back({s, 100 + s / 10, 90, 0, 60});
    for (int s = 0; s <= lastSecond; ++s) {
        in.cadenceCells.push_back("60");
        in.tagCells.push_back(s == 400 ? "Å°" : "");
    }
    return in;
}

TEST_F(WhoOutput, ClipboardHasEveryHeaderLineAndEverySample) {
    const std::vector<std::string> lines = TextLines(BuildWhoClipboardText(ClipboardInput(780)));
    // Fourteen lines come before the samples, and seconds 0 to 780 make 781 rows. The row of
    // second 400 must show 100 + 400 / 10 = 140 beside its own tag, which fails if samples and
    // cells are paired in opposite orders.
    ASSERT_EQ(lines.size(), 14u + 781u);
    EXPECT_EQ(lines[0], "Eva Lund");
    // The workload of 82.5 is cut to whole watts here, while the report prints it as 82,5.
    EXPECT_EQ(lines[5], "1st level\t82\t100");
    EXPECT_EQ(lines[8], "Maximal workload (W):\t195");
    EXPECT_EQ(lines[10], "Maximal VO2 (l/min):\t2,65");
    EXPECT_EQ(lines[14], "\t0\t100\t90\t60\t\r");
    EXPECT_EQ(lines[14 + 400], "\t400\t140\t90\t60\tÅ°\r");
    EXPECT_EQ(lines.back(), "\t780\t178\t90\t60\t\r");
}

TEST_F(WhoOutput, ClipboardWithoutSamplesStopsAfterTheResults) {
    const std::vector<std::string> lines = TextLines(BuildWhoClipboardText(ClipboardInput(-1)));
    // The two lines that lead into the sample rows are left out as well, so 12 lines remain of the
    // 14.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[11], "Maximal VO2 (ml/kg/min):\t35,34");
}

TEST_F(WhoOutput, AHostileHeaderTextStaysReadable) {
    const std::string english = Paths::ProgramFolder() + "Languages/English.xml";
    std::ifstream file(english, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string line0 = "<_ClipboardLine0>%s %s</_ClipboardLine0>";
    // The search starts at the form's own control, so the same tag under an earlier control is not
    // the one replaced.
    const size_t at = text.find(line0, text.find("<Control Name=\"WHOAnalyzeForm\">"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line0.size(), "<_ClipboardLine0>%s%s%s%n</_ClipboardLine0>");
    TempDir odd;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(odd.File("Odd.xml"), std::ios::binary) << text;
    ASSERT_TRUE(TextCtrl::Instance().Load(odd.File("Odd.xml")));
    const std::vector<std::string> lines = TextLines(BuildWhoClipboardText(ClipboardInput(1)));
    // The normal texts come back before the first expectation, because the instance is shared with
    // the tests that follow.
    ASSERT_TRUE(TextCtrl::Instance().Load(english));
    // The two names fill the first two placeholders; the surplus ones stay in the line as plain
    // text.
    EXPECT_EQ(lines[0], "EvaLund%s%n");
    EXPECT_EQ(lines[1], "Date of test: 5.3.2024  9:07:03");
}

}  // namespace
