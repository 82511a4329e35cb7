#include <gtest/gtest.h>

#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/who_ymca/LevelsClipboardText.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/who_ymca/LevelsReport.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "support/AnalyzeFixture.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

TEST(LevelsClipboard, EverySampleGetsALineOldestFirstWithItsCells) {
    // Second 0 reads no heart rate: the dash, as in the grid.
    const Samples newestFirst = {{2, 130, 100, 0, 61}, {1, 120, 100, 0, 60}, {0, 0, 0, 0, 0}};
    EXPECT_EQ(levels_clipboard::SampleLines(newestFirst, 1, {"0", "60", "61"}, {"", "Å°", ""}),
              "\t0\t–\t0\t0\t\r\n"
              "\t1\t120\t100\t60\tÅ°\r\n"
              "\t2\t130\t100\t61\t\r\n");
    // Cells the grid does not have stay empty; the power is scaled.
    EXPECT_EQ(levels_clipboard::SampleLines(newestFirst, 6, {}, {}),
              "\t0\t–\t0\t\t\r\n\t1\t120\t600\t\t\r\n\t2\t130\t600\t\t\r\n");
    EXPECT_EQ(levels_clipboard::SampleLines({}, 1, {}, {}), "");
}

TEST(LevelsClipboard, LinesNotWrittenAddNoLineFeed) {
    EXPECT_EQ(levels_clipboard::HeaderLines({"a", std::nullopt, "", "b"}), "a\n\nb\n");
}

class LevelsReportTest : public AnalyzeFixture {};

TEST_F(LevelsReportTest, FirstPageLaysOutRowsLevelsAndTheChartFromTheParameters) {
    CIxoWHO test(&person);
    test.Power1 = 60, test.Power2 = 90, test.Power3 = 120.5f;
    test.Rate1 = 100, test.Rate2 = 120, test.Rate3 = 140;
    test.MaxHeartRate = 190;
    test.PersonWeight = 75;
    WhoAnalyze analysis(&test, *m);

    report::Report report("Levels");
    analyze_report::SetLevelCaptionParams(report);
    levels_report::SetResultAndLevelParams(report, 190, analysis, {{60, 90, 120.5}, {100, 120, 140}});
    report.Parameters()["WorkloadWattText"] = "Workload (W)";
    EXPECT_EQ(report.Parameter("MaxHR"), "190");
    EXPECT_EQ(report.Parameter("WorkloadLevelThree"), "120,5");
    EXPECT_EQ(report.Parameter("HeartRateLevelTwo"), "120");
    EXPECT_EQ(report.Parameter("HRText"), "Heart rate (bpm)");
    EXPECT_EQ(report.Parameter("ThirdLevel"), "3rd level");

    levels_report::AddLevelsFirstPage(report, {"Levels.FirstPage",
                                               {{"MaxHRText", "MaxHR"}, {"TestClassificationText", "Classification"}},
                                               "WorkloadWattText",
                                               true});
    ASSERT_EQ(report.PageCount(), 1);
    report::Page& page = report.Pages()[0];
    EXPECT_EQ(page.name, "Levels.FirstPage");
    std::vector<std::string> texts;
    for (const report::TextItem* item : page.ItemsOf<report::TextItem>()) texts.push_back(item->text);
    const auto position = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    for (const char* expected : {"Maximal heart rate (bpm):", "190", "Workload (W)", "120,5", "Heart rate (bpm)", "140"})
        EXPECT_LT(position(expected), static_cast<long>(texts.size())) << expected;
    EXPECT_LT(position("Workload (W)"), position("Heart rate (bpm)"));
    ASSERT_NE(page.FindImage(levels_report::kAnalyzeChart), nullptr);
    EXPECT_LE(page.FindImage(levels_report::kAnalyzeChart)->box.y + page.FindImage(levels_report::kAnalyzeChart)->box.height,
              report::Report::kA4HeightMm);

    report::Report manual("Manual");
    EXPECT_EQ(levels_report::AddLevelsFirstPage(manual, {"Manual.Page1", {}, "WorkloadWattText", false})
                  .FindImage(levels_report::kAnalyzeChart),
              nullptr);
}

}  // namespace
