/*
 * Builds the printed report of a PWC test and checks its named parameters, its text rows and its
 * pages. The fixture fills one record and one person; a test changes them, calls Build and reads
 * the finished report. Two choices steer the outcome: the metric flag changes how height and
 * weight print, and the report type decides whether a graph page follows the first page.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/DateTime.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/pwc/PwcAnalyzeReport.h"
#include "support/AnalyzeFixture.h"
#include "support/StageWindowSamples.h"

namespace {

class PwcAnalyzeReportTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        // 50 W x (161 - 140) / (160 - 140) + 100 W = 152.5 W
        record.Data = OverStageWindows({{240, 160, 150, 0, 60}, {120, 140, 100, 0, 60}});
        record.TimePeriod = 120;
        record.StartWatt = 100;
        record.IncreaseWatt = 50;
        // One bpm above the last stage's 160, so the value is extrapolated beyond that stage's 150
        // W.
        record.HRLimit = 161;
        record.PersonWeight = 80;
        record.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3);
        record.Supervisor = "Sue";
        record.AdditionalInfo = "Cool Down on.";
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
    }
    report::Report Build(bool metric, int reportType = 0) {
        // Made anew for each report, so that changes to the record between two calls count. It
        // ends with this call, while the tests go on reading the returned report.
        PWCAnalyze analyze(&record, *m);
        return pwc_report::BuildPwcReport({record, person, analyze, metric, reportType});
    }

    CIxoPWC record;
};

TEST_F(PwcAnalyzeReportTest, ParametersInBothUnits) {
    const report::Report us = Build(false);
    EXPECT_EQ(us.Name(), "PWCAnalyze");
    EXPECT_EQ(us.Parameter("ResultsWatt"), "152,5");
    // 152.5 W / 80 kg, also in the report with US units, where the weight itself prints in pounds.
    EXPECT_EQ(us.Parameter("ResultsWattKg"), "1,90625") << "the calculator divides by kilograms";
    EXPECT_EQ(us.Parameter("Height"), "5'10''");
    // 80 kg / 0.454, printed to 15 significant digits and with a decimal comma.
    EXPECT_EQ(us.Parameter("Weight"), "176,211453744493");
    EXPECT_EQ(us.Parameter("Sex"), "Male");
    EXPECT_EQ(us.Parameter("FirstName"), "Eva");
    EXPECT_EQ(us.Parameter("DateOfBirth"), "15.6.1980");
    EXPECT_EQ(us.Parameter("TestDate"), "5.3.2024");
    // The type stands here without the target, which has its own parameter, HRLimit.
    EXPECT_EQ(us.Parameter("TestType"), "PWC");
    EXPECT_EQ(us.Parameter("Supervisor"), "Sue");
    EXPECT_EQ(us.Parameter("AdditionalInfo"), "Cool Down on.");
    EXPECT_EQ(us.Parameter("InitialWorkload"), "100");
    EXPECT_EQ(us.Parameter("WorkloadIncrease"), "50");
    EXPECT_EQ(us.Parameter("HRLimit"), "161");
    EXPECT_EQ(us.Parameter("TimePeriod"), "120");
    EXPECT_EQ(us.Parameter("ResultsText"), "Results");
    EXPECT_EQ(us.Parameter("TimePeriodText"), "Time period (s)");

    person.Sex = "F";
    const report::Report metric = Build(true);
    EXPECT_EQ(metric.Parameter("Height"), "180");
    EXPECT_EQ(metric.Parameter("Weight"), "80");
    EXPECT_EQ(metric.Parameter("Sex"), "Female");
}

TEST_F(PwcAnalyzeReportTest, AFloatResultPrintsItsWidenedDigitsAndNoWeightADashAndWhy) {
    record.Data = OverStageWindows({{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}});
    record.StartWatt = 50;
    record.IncreaseWatt = 25;
    record.HRLimit = 150;
    record.PersonWeight = 0;
    const report::Report report = Build(true);
    // 25 W x (150 - 128) / (152 - 128) + 50 W = 72.91666... The result is a float, and 15 digits
    // of it as a double show where its precision ends: 72,9166641 and not 72,9166667.
    EXPECT_EQ(report.Parameter("ResultsWatt"), "72,9166641235352");
    // With a stored weight of 0 there is nothing to divide by, so only the value per kilogram is
    // missing and the note names the weight.
    EXPECT_EQ(report.Parameter("ResultsWattKg"), "\u2013");
    EXPECT_EQ(report.Parameter("ResultNote"), ResultGapText(ResultGap::NoBodyWeight));
}

// A test without a PWC value prints no 0 for it: a dash, and the reason under the results.
TEST_F(PwcAnalyzeReportTest, NoValuePrintsADashAndWhy) {
    // Both stages end at 140 bpm, so the interpolation would divide by 140 - 140 = 0.
    record.Data = OverStageWindows({{240, 140, 75, 0, 60}, {120, 140, 50, 0, 60}});
    record.StartWatt = 50;
    record.IncreaseWatt = 25;
    record.HRLimit = 150;
    report::Report report = Build(true);
    EXPECT_EQ(report.Parameter("ResultsWatt"), "\u2013");
    EXPECT_EQ(report.Parameter("ResultsWattKg"), "\u2013");
    const std::string reason = ResultGapText(ResultGap::EqualPwcHeartRates);
    EXPECT_EQ(report.Parameter("ResultNote"), reason);
    report::Page* first = report.FindPage(pwc_report::kFirstPage);
    ASSERT_NE(first, nullptr);
    // A parameter alone does not show on paper: the reason must also be a text item of the first
    // page.
    const auto texts = first->ItemsOf<report::TextItem>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const report::TextItem* t) { return t->text == reason; }));
    // The note takes room under the results, and the chart must still end within the A4 height.
    const report::ImageItem* chart = first->FindImage(pwc_report::kAnalyzeChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_LE(chart->box.y + chart->box.height, report::Report::kA4HeightMm);
}

TEST_F(PwcAnalyzeReportTest, TheFirstPageCarriesTheRowsAndTheChartAndTheGraphPageIsAsked) {
    report::Report standard = Build(true, 0);
    ASSERT_EQ(standard.PageCount(), 1);
    report::Page* first = standard.FindPage(pwc_report::kFirstPage);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> texts;
    for (const report::TextItem* t : first->ItemsOf<report::TextItem>()) texts.push_back(t->text);
    // Labels and values are separate text items, so each is looked up by its whole text.
    for (const char* expected : {"Initial workload (W)", "Results", "PWC (W)", "152,5", "1,90625"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    ASSERT_NE(first->FindImage(pwc_report::kAnalyzeChart), nullptr);
    EXPECT_LE(first->FindImage(pwc_report::kAnalyzeChart)->box.y + first->FindImage(pwc_report::kAnalyzeChart)->box.height,
              report::Report::kA4HeightMm);

    // Type 1 keeps the first page and adds the graph page behind it.
    report::Report withGraph = Build(true, 1);
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_NE(withGraph.FindPage("TestGraphPage"), nullptr);
}

}  // namespace
