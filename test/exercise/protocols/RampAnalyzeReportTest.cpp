#include <gtest/gtest.h>

#include <algorithm>

#include "base/DateTime.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/protocols/RampAnalyzeReport.h"
#include "support/AnalyzeFixture.h"

namespace {

class RampAnalyzeReportTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        record.Created = DateTime::EncodeDate(2015, 3, 5) + DateTime::EncodeTime(14, 7, 9);
        record.Supervisor = "Sue";
        record.AdditionalInfo = "Cool Down on.";
        record.PersonWeight = 80.5;
        record.MaxHeartRate = 190;
        record.Power1 = 100, record.Power2 = 150, record.Power3 = 200;
        record.Rate1 = 120, record.Rate2 = 140, record.Rate3 = 160;
        record.Recorded = 1;
        record.Data = {{2, 130, 150, 0, 60}, {1, 125, 100, 0, 60}};
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
    }
    report::Report Build(bool metric = true, int reportType = 0) {
        ramp_report::Input input{record, person};
        input.protocolName = protocolName;
        input.vo2lmin = 3.456;
        input.vo2mlkgmin = 48.6533;
        input.classText = "Good";
        input.metric = metric;
        input.reportType = reportType;
        input.analyzeChartPng = {1, 2, 3};
        input.testChartPng = testChartPng;
        return ramp_report::BuildRampReport(input);
    }
    static std::vector<std::string> Texts(const report::Page& page) {
        std::vector<std::string> texts;
        for (const report::TextItem* t : page.ItemsOf<report::TextItem>()) texts.push_back(t->text);
        return texts;
    }

    CIxoRamp record{&person};
    std::optional<std::string> protocolName;
    std::vector<std::uint8_t> testChartPng;
};

TEST_F(RampAnalyzeReportTest, ParametersOfThePersonTheTestAndTheResults) {
    protocolName = "Ramp 25 W";
    const report::Report us = Build(false);
    EXPECT_EQ(us.Name(), "RampAnalyze");
    EXPECT_EQ(us.FontFamily(), "Arial");
    EXPECT_EQ(us.Parameter("TestType"), "Incremental - Ramp 25 W");
    EXPECT_EQ(us.Parameter("Weight"), "177,312775330396");
    EXPECT_EQ(us.Parameter("Height"), "5'10''");
    EXPECT_EQ(us.Parameter("Sex"), "Male");
    EXPECT_EQ(us.Parameter("FirstName"), "Eva");
    EXPECT_EQ(us.Parameter("LastName"), "Lund");
    EXPECT_EQ(us.Parameter("DateOfBirth"), "15.6.1980");
    EXPECT_EQ(us.Parameter("TestDate"), "5.3.2015");
    EXPECT_EQ(us.Parameter("Supervisor"), "Sue");
    EXPECT_EQ(us.Parameter("AdditionalInfo"), "Cool Down on.");
    EXPECT_EQ(us.Parameter("MaxHR"), "190");
    EXPECT_EQ(us.Parameter("MaximalO2lmin"), "3,46");
    EXPECT_EQ(us.Parameter("MaximalO2mlkgmin"), "48,65");
    EXPECT_EQ(us.Parameter("Classification"), "Good");
    EXPECT_EQ(us.Parameter("WorkloadLevelOne"), "100");
    EXPECT_EQ(us.Parameter("WorkloadLevelThree"), "200");
    EXPECT_EQ(us.Parameter("HeartRateLevelOne"), "120");
    EXPECT_EQ(us.Parameter("HeartRateLevelThree"), "160");
    EXPECT_EQ(us.Parameter("TesvalCaption"), "Tesval Test Software") << "the shared header parameters";

    protocolName.reset();
    person.Sex = "F";
    record.Power2 = 150.9f;
    const report::Report metric = Build(true);
    EXPECT_EQ(metric.Parameter("TestType"), "Incremental");
    EXPECT_EQ(metric.Parameter("Weight"), "80,5");
    EXPECT_EQ(metric.Parameter("Height"), "180");
    EXPECT_EQ(metric.Parameter("Sex"), "Female");
    EXPECT_EQ(metric.Parameter("WorkloadLevelTwo"), "150,899993896484") << "the stored single's digits";

    person.Sex = "m";
    protocolName = "";
    const report::Report other = Build(true);
    EXPECT_EQ(other.Parameter("Sex"), "Female") << "only \"M\" is male";
    EXPECT_EQ(other.Parameter("TestType"), "Incremental - ") << "a protocol without a name is still one";
}

TEST_F(RampAnalyzeReportTest, TheTenLabelsComeFromTheSharedSection) {
    const report::Report report = Build();
    const std::pair<const char*, const char*> labels[] = {
        {"MaxHRText", "Maximal heart rate (bpm):"},
        {"MaximalO2UptakeLMINText", "Maximal oxygen uptake (l/min):"},
        {"MaximalO2UptakeMLKGMINText", "Maximal oxygen uptake (ml/kg/min):"},
        {"TestClassificationText", "Classification:"},
        {"NumberOfLevels", "Level"},
        {"FirstLevel", "1st level"},
        {"SecondLevel", "2nd level"},
        {"ThirdLevel", "3rd level"},
        {"WorkloadWattText", "Workload (W)"},
        {"HRText", "Heart rate (bpm)"},
    };
    for (const auto& [name, text] : labels) EXPECT_EQ(report.Parameter(name), text) << name;
}

TEST_F(RampAnalyzeReportTest, TheFirstPageShowsResultsStagesAndTheAnalysisChart) {
    report::Report report = Build();
    report::Page* first = report.FindPage(ramp_report::kFirstPage);
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> texts = Texts(*first);
    for (const char* expected : {"Eva", "Lund", "Incremental", "Maximal heart rate (bpm):", "=", "190", "3,46",
                                 "48,65", "Good", "1st level", "3rd level", "Workload (W)", "Heart rate (bpm)", "100",
                                 "150", "200", "120", "140", "160"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    for (const report::TextItem* t : first->ItemsOf<report::TextItem>())
        if (t->text == "150" || t->text == "140") {
            EXPECT_EQ(t->align, report::Align::Center) << t->text;
        }

    const report::ImageItem* chart = first->FindImage(ramp_report::kAnalyzeChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->png, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(chart->box.width, ramp_report::kAnalyzeChartWidthMm);
    EXPECT_LE(chart->box.y + chart->box.height, report::Report::kA4HeightMm - analyze_report::kMarginMm);
    EXPECT_NE(first->FindImage(analyze_report::kLogoImage), nullptr) << "for the window's logo";
}

TEST_F(RampAnalyzeReportTest, TheTestChartsPageFollowsOnlyARecordedTestWithAGraphReportType) {
    struct Case {
        const char* what;
        int recorded, reportType, pages;
    };
    const Case cases[] = {
        {"recorded, standard + graph", 1, 1, 2},
        {"recorded, standard", 1, 0, 1},
        {"entered by hand", 0, 1, 1},
        {"any other Recorded value", 2, 1, 1},
    };
    testChartPng = {9, 8};
    for (const Case& c : cases) {
        record.Recorded = c.recorded;
        if (c.recorded == 0) record.Data.clear();
        report::Report report = Build(true, c.reportType);
        ASSERT_EQ(report.PageCount(), c.pages) << c.what;
        EXPECT_EQ(report.Pages().front().name, ramp_report::kFirstPage) << c.what;
        if (c.pages == 2) {
            report::Page* graph = report.FindPage(analyze_report::kTestGraphPage);
            ASSERT_NE(graph, nullptr) << c.what;
            ASSERT_NE(graph->FindImage(analyze_report::kTestGraphBitmap), nullptr);
            EXPECT_EQ(graph->FindImage(analyze_report::kTestGraphBitmap)->png, testChartPng);
        }
    }
}

}  // namespace
