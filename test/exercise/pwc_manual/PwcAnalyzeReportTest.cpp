#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "exercise/pwc_manual/PwcAnalysisDisplay.h"
#include "exercise/pwc_manual/PwcAnalyzeReport.h"
#include "support/AnalyzeFixture.h"

namespace {

class PwcAnalyzeReportTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        // 50 W x (161 - 140) / (160 - 140) + 100 W = 152.5 W
        record.Data = {{240, 160, 150, 0, 60}, {120, 140, 100, 0, 60}};
        record.TimePeriod = 120;
        record.StartWatt = 100;
        record.IncreaseWatt = 50;
        record.HRLimit = 161;
        record.PersonWeight = 80;
        record.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3);
        record.Supervisor = "Sue";
        record.AdditionalInfo = "Cool Down on.";
        shown.firstName = "Eva";
        shown.lastName = "Lund";
        shown.sex = "M";
        shown.heightCm = 180;
        shown.dateOfBirth = DateTime::EncodeDate(1980, 6, 15);
    }
    report::Report Params(bool metric) {
        record.PersonWeight = 80;
        PWCAnalyze analyze(&record, *m);
        record.PersonWeight = pwc_display::TestWeight(80, metric);
        report::Report report("PWCAnalyze");
        SetPwcReportParams(report, shown, record, analyze, metric);
        return report;
    }

    CIxoPWC record;
    PwcReportPerson shown;
};

TEST_F(PwcAnalyzeReportTest, ParametersInBothUnits) {
    const report::Report us = Params(false);
    EXPECT_EQ(us.Parameter("ResultsWatt"), "152,5");
    EXPECT_EQ(us.Parameter("ResultsWattKg"), "1,90625") << "the calculator divides by kilograms";
    EXPECT_EQ(us.Parameter("Height"), "5'10''");
    EXPECT_EQ(us.Parameter("Weight"), "176,211453744493");
    EXPECT_EQ(us.Parameter("Sex"), "Male");
    EXPECT_EQ(us.Parameter("FirstName"), "Eva");
    EXPECT_EQ(us.Parameter("DateOfBirth"), "15.6.1980");
    EXPECT_EQ(us.Parameter("TestDate"), "5.3.2024");
    EXPECT_EQ(us.Parameter("TestType"), "PWC");
    EXPECT_EQ(us.Parameter("Supervisor"), "Sue");
    EXPECT_EQ(us.Parameter("AdditionalInfo"), "Cool Down on.");
    EXPECT_EQ(us.Parameter("InitialWorkload"), "100");
    EXPECT_EQ(us.Parameter("WorkloadIncrease"), "50");
    EXPECT_EQ(us.Parameter("HRLimit"), "161");
    EXPECT_EQ(us.Parameter("TimePeriod"), "120");
    EXPECT_EQ(us.Parameter("ResultsText"), "Results");
    EXPECT_EQ(us.Parameter("TimePeriodText"), "Time period (s)");

    shown.sex = "F";
    const report::Report metric = Params(true);
    EXPECT_EQ(metric.Parameter("Height"), "180");
    EXPECT_EQ(metric.Parameter("Weight"), "80");
    EXPECT_EQ(metric.Parameter("Sex"), "Female");
}

TEST_F(PwcAnalyzeReportTest, AFloatResultPrintsItsWidenedDigitsAndNoWeightPrintsNothing) {
    record.Data = {{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}};
    record.StartWatt = 50;
    record.IncreaseWatt = 25;
    record.HRLimit = 150;
    record.PersonWeight = 0;
    PWCAnalyze analyze(&record, *m);
    report::Report report("PWCAnalyze");
    SetPwcReportParams(report, shown, record, analyze, true);
    EXPECT_EQ(report.Parameter("ResultsWatt"), "72,9166641235352");
    EXPECT_EQ(report.Parameter("ResultsWattKg"), "");
}

TEST_F(PwcAnalyzeReportTest, ResultRowsStandBelowTheInformationBlock) {
    report::Report report = Params(true);
    report::Page& page = report.AddPage();
    AddPwcResultRows(report, page, 4.8 * 25.4, {1, 2, 3});
    std::vector<std::pair<double, std::string>> texts;
    for (const report::TextItem* t : page.ItemsOf<report::TextItem>())
        if (t->text != "=") texts.emplace_back(t->box.y, t->text);
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_DOUBLE_EQ(texts[0].first, 4.8 * 25.4);
    EXPECT_EQ(texts[0].second, "Initial workload (W)");
    EXPECT_EQ(texts[1].second, "100");
    EXPECT_EQ(texts[8].second, "Results");
    EXPECT_DOUBLE_EQ(texts[9].first, 5.9 * 25.4);
    EXPECT_EQ(texts[10].second, "152,5");
    const auto images = page.ItemsOf<report::ImageItem>();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_DOUBLE_EQ(images[0]->box.y, 6.3 * 25.4);
    EXPECT_DOUBLE_EQ(images[0]->box.width, 7.7 * 25.4);
}

}  // namespace
