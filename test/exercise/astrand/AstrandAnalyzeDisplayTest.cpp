#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/astrand/AstrandAnalyzeDisplay.h"
#include "exercise/astrand/AstrandReport.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultGap.h"
#include "support/AnalyzeFixture.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// n samples newest first, second n-1 down to 0; heart rate 100 + second.
Samples Recorded(int n) {
    Samples samples;
    for (int s = n - 1; s >= 0; --s) samples.push_back({s, 100 + s, 150, 0, 60});
    return samples;
}

TEST(AstrandDisplay, CooldownDropLooksBackToTheLastWholeMinute) {
    const auto band = astrand_display::LastMinuteCooldown(Recorded(421));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->start, 419);
    EXPECT_EQ(band->end, 420);
    EXPECT_EQ(band->drop, (100 + 419) - (100 + 420));
    EXPECT_EQ(astrand_display::LastMinuteCooldown(Recorded(420))->drop, 0);
    EXPECT_FALSE(astrand_display::LastMinuteCooldown(Recorded(30)));
    EXPECT_FALSE(astrand_display::LastMinuteCooldown({}));
    EXPECT_TRUE(astrand_display::HasCooldown("Test passed. Cool Down on."));
    EXPECT_FALSE(astrand_display::HasCooldown("Test passed."));

    const auto span = astrand_display::CooldownSpan(Recorded(421));
    ASSERT_TRUE(span);
    EXPECT_DOUBLE_EQ(span->from, 420);
    EXPECT_DOUBLE_EQ(span->to, 420);
    EXPECT_DOUBLE_EQ(astrand_display::CooldownSpan(Recorded(451))->from, 420);
    EXPECT_FALSE(astrand_display::CooldownSpan({}));
}

TEST(AstrandDisplay, GroupAveragesTakeTenPointsAtATime) {
    std::vector<astrand_display::Point> points;
    for (int x = 0; x < 25; ++x) points.push_back({static_cast<double>(x), x < 10 ? 100.0 : 100.0 + x});
    const auto averages = astrand_display::HeartRateGroupAverages(points);
    ASSERT_EQ(averages.size(), 2u);
    EXPECT_DOUBLE_EQ(averages[0].x, 4.5);
    EXPECT_DOUBLE_EQ(averages[0].y, 100);
    EXPECT_DOUBLE_EQ(averages[1].x, 14.5);
    EXPECT_DOUBLE_EQ(averages[1].y, 114.5);
    EXPECT_TRUE(astrand_display::HeartRateGroupAverages(std::vector<astrand_display::Point>(9)).empty());
}

TEST(AstrandDisplay, AxisLabels) {
    EXPECT_EQ(astrand_display::TestChartAxisLabel(1200), "20");
    EXPECT_EQ(astrand_display::TestChartAxisLabel(90), "");
    EXPECT_EQ(astrand_display::TestChartAxisLabel(0), "0");
    EXPECT_EQ(astrand_display::TestChartAxisLabel(60.5), "");
    EXPECT_EQ(astrand_display::AnalyzeChartAxisLabel(120), "2");
    EXPECT_EQ(astrand_display::AnalyzeChartAxisLabel(150), "2");
    EXPECT_EQ(astrand_display::AnalyzeChartAxisLabel(59.9), "0");
}

class AstrandReportTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        test.Created = DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(9, 30, 0);
        test.Workload = 900;
        test.AcceptedHr = 150;
        test.MaxHeartRate = 180;
        test.PersonWeight = 80.0;
        test.Supervisor = "Sue";
    }
    report::Report Build(bool metric, int reportType) {
        AstrandAnalyze analysis(&test, *m);
        return astrand_report::BuildAstrandReport({test, person, analysis, metric, reportType});
    }
    CIxoAstrand test{&person};
};

TEST_F(AstrandReportTest, AHandEnteredTestHasNoChartAndNoGraphPage) {
    test.Recorded = 0;
    const report::Report report = Build(true, 1);
    EXPECT_EQ(report.Name(), "AstrandManualAnalyze");
    EXPECT_EQ(report.Parameter("TimeOfTest"), "MANUAL");
    EXPECT_EQ(report.PageCount(), 1);
    report::Report copy = report;
    EXPECT_FALSE(copy.Pages()[0].FindImage(astrand_report::kAnalyzeChart));
}

TEST_F(AstrandReportTest, ARecordedTestPrintsItsGraphPageOnlyWithTheGraphReportType) {
    test.Recorded = 1;
    test.Data = Recorded(391);
    for (int type : {0, 1}) {
        report::Report report = Build(true, type);
        EXPECT_EQ(report.Name(), "AstrandAnalyze");
        ASSERT_EQ(report.PageCount(), type == 0 ? 1 : 2) << type;
        EXPECT_EQ(report.Pages()[0].name, astrand_report::kFirstPage);
        EXPECT_TRUE(report.Pages()[0].FindImage(astrand_report::kAnalyzeChart));
        EXPECT_EQ(analyze_report::FindReportComponent(report, analyze_report::kTestGraphPage).page != nullptr,
                  type != 0);
        EXPECT_EQ(report.Parameter("TimeOfTest"), "6,30");
    }
}

// The report says what the window says: a test without a body weight has no
// per-kilogram value, not one of 0.
TEST_F(AstrandReportTest, WithoutABodyWeightThePerKilogramValueIsADash) {
    test.PersonWeight = 0;
    const report::Report report = Build(true, 0);
    EXPECT_EQ(report.Parameter("MaximalO2mlkgmin"), "\u2013");
    EXPECT_NE(report.Parameter("MaximalO2lmin"), "0,00");
    EXPECT_EQ(report.Parameter("TestClassification"), TextCtrl::Instance().GetText("Classify", "Classify0"));
}

// A factor table that could not be read leaves no factor and no uptake, and
// the note says why; a damaged table's factor 0, told by its own box, is
// printed as it is.
TEST_F(AstrandReportTest, AFactorThatCouldNotBeReadIsADashWithItsReason) {
    ASSERT_EQ(Exec("DELETE FROM TesvalR60HrFactor WHERE MaxHR = 180"), SQLITE_OK);
    EXPECT_EQ(Build(true, 0).Parameter("CorrelationFactor"), "0,00");
    ASSERT_EQ(Exec("DROP TABLE TesvalR60HrFactor"), SQLITE_OK);
    const report::Report unread = Build(true, 0);
    for (const char* value : {"CorrelationFactor", "MaximalO2lmin", "MaximalO2mlkgmin"})
        EXPECT_EQ(unread.Parameter(value), "\u2013") << value;
    EXPECT_EQ(unread.Parameter("TestClassification"), TextCtrl::Instance().GetText("Classify", "Classify0"));
    EXPECT_EQ(unread.Parameter(analyze_report::kResultNote), ResultGapText(ResultGap::HrFactorUnread));
}

// A class from a stand-in norm row is printed with the note that no
// published norm for the age was used, on the first page under the results.
TEST_F(AstrandReportTest, AClassFromAStandInNormRowIsPrintedWithTheNote) {
    const std::string note = TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
    const auto noteItems = [&](const report::Report& report) {
        std::vector<report::TextItem> found;
        for (const report::TextItem* item : report.Pages()[0].ItemsOf<report::TextItem>())
            if (item->text == note) found.push_back(*item);
        return found;
    };
    test.Recorded = 1;
    test.Data = Recorded(361);
    person.DateOfBirth = DateTime::EncodeDate(1949, 1, 1);  // 75 at the test
    const report::Report old = Build(true, 0);
    ASSERT_NE(old.Parameter("TestClassification"), TextCtrl::Instance().GetText("Classify", "Classify0"));
    const auto items = noteItems(old);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].wrap);
    EXPECT_LE(items[0].box.y + items[0].box.height, report::Report::kA4HeightMm);
    for (const report::ImageItem* image : old.Pages()[0].ItemsOf<report::ImageItem>()) {
        if (image->name == astrand_report::kAnalyzeChart) {
            EXPECT_LE(items[0].box.y + items[0].box.height, image->box.y) << "above the chart";
        }
    }

    person.DateOfBirth = DateTime::EncodeDate(1984, 1, 1);  // 40
    EXPECT_TRUE(noteItems(Build(true, 0)).empty());
}

TEST_F(AstrandReportTest, ParametersFollowThePersonAndTheUnits) {
    test.Recorded = 1;
    test.Data = Recorded(361);
    report::Report pounds = Build(false, 0);
    EXPECT_EQ(pounds.Parameter("Sex"), "Male");
    EXPECT_EQ(pounds.Parameter("Height"), "5'10''");
    EXPECT_EQ(pounds.Parameter("Weight").substr(0, 6), "176,21");
    EXPECT_EQ(pounds.Parameter("TestType"), "Åstrand");
    EXPECT_EQ(pounds.Parameter("TestDate"), "1.3.2024");
    EXPECT_EQ(pounds.Parameter("TestWorkload"), "900");
    EXPECT_EQ(pounds.Parameter("AcceptedHR"), "150");
    EXPECT_EQ(pounds.Parameter("MaxHR"), "180");
    EXPECT_EQ(pounds.Parameter("TimeOfTest"), "6,00");
    EXPECT_EQ(pounds.Parameter("CorrelationFactor"), "0,84");
    EXPECT_EQ(pounds.Parameter("TestWorkloadKpmText"), "Test workload (kpm/min):");
    EXPECT_EQ(pounds.Parameter("FileLink"), "Images\\Tesval Logo.bmp");

    person.Sex = "F";
    report::Report metric = Build(true, 0);
    EXPECT_EQ(metric.Parameter("Sex"), "Female");
    EXPECT_EQ(metric.Parameter("Height"), "180");
    EXPECT_EQ(metric.Parameter("Weight"), "80");
    // Every value parameter stands on the first page beside its label.
    std::vector<std::string> texts;
    for (const report::TextItem* item : metric.Pages()[0].ItemsOf<report::TextItem>()) texts.push_back(item->text);
    for (const char* value : {"MaximalO2lmin", "TestClassification", "Supervisor"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), metric.Parameter(value)), texts.end()) << value;
}

}  // namespace
