#include <gtest/gtest.h>

#include "config/Settings.h"
#include "base/DateTime.h"
#include "exercise/manual/ManualAnalyzeReport.h"
#include "support/AnalyzeFixture.h"

namespace {

class ManualAnalyzeReportTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        record.Data = {{125, 140, 100, 0, 60}, {0, 90, 100, 0, 60}};
        record.PersonWeight = 75.5;
        record.Created = DateTime::EncodeDate(2015, 3, 5) + DateTime::EncodeTime(14, 7, 9);
        record.Supervisor = "Sue";
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        savedSi = Settings::Instance().SI;
    }
    void TearDown() override {
        Settings::Instance().SI = savedSi;
        AnalyzeFixture::TearDown();
    }
    report::Report Build(bool metric, int reportType = 0, bool older = false) {
        const ManualAnalyze analyze(record, *m);
        return manual_report::BuildManualAnalyzeReport({record, person, analyze, "140", metric, reportType, older});
    }

    CIxoManual record;
    int savedSi = 1;
};

TEST_F(ManualAnalyzeReportTest, ParametersOfTheManualTestInBothUnits) {
    const report::Report us = Build(false);
    EXPECT_EQ(us.Name(), "ManualAnalyze");
    EXPECT_EQ(us.Parameter("TestType"), "Manual");
    EXPECT_EQ(us.Parameter("TimeOfTest"), "2,05");
    EXPECT_EQ(us.Parameter("FinalHR"), "140");
    EXPECT_EQ(us.Parameter("TimeOfTestText"), "Test time (min):");
    EXPECT_EQ(us.Parameter("FinalHRText"), "Final heart rate [bpm]:");
    EXPECT_EQ(us.Parameter("Height"), "5'10''");
    EXPECT_EQ(us.Parameter("Weight"), "166,299559471366");
    EXPECT_EQ(record.PersonWeight, 75.5) << "the record keeps kilograms";
    EXPECT_EQ(us.Parameter("TestDate"), "5.3.2015");

    person.Sex = "m";
    const report::Report metric = Build(true);
    EXPECT_EQ(metric.Parameter("Sex"), "Female") << "only \"M\" is a man";
    EXPECT_EQ(metric.Parameter("Height"), "180");
    EXPECT_EQ(metric.Parameter("Weight"), "75,5");
}

TEST_F(ManualAnalyzeReportTest, TheGraphPageFollowsTheReportTypeExceptInTheOlderReport) {
    const report::Report standard = Build(true, 0);
    ASSERT_EQ(standard.PageCount(), 1);
    EXPECT_EQ(standard.Pages().front().name, manual_report::kFirstPage);
    report::Report withGraph = Build(true, 1);
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_NE(withGraph.FindPage("TestGraphPage"), nullptr);
    ASSERT_NE(withGraph.Pages().front().FindImage(manual_report::kAnalyzeChart), nullptr);
    EXPECT_EQ(Build(true, 1, true).PageCount(), 1);
}

TEST_F(ManualAnalyzeReportTest, TheWeightCaptionFollowsTheSettingsOrTheOlderWindowsUnits) {
    Settings::Instance().SI = 2;
    EXPECT_EQ(Build(true).Parameter("WeightText"), "Weight (lbs):");
    EXPECT_EQ(Build(true, 0, true).Parameter("WeightText"), "Weight [kg]:");
    Settings::Instance().SI = 1;
    EXPECT_EQ(Build(true).Parameter("WeightText"), "Weight (kg):");
    EXPECT_EQ(Build(false, 0, true).Parameter("WeightText"), "Weight [lbs]:");
}

}  // namespace
