// The printed repeated-sprint report as data: its parameters in either units,
// the summary block only for two or more bouts, the alternating row fills and
// the header band repeated when the rows run onto another page.
#include <gtest/gtest.h>

#include <algorithm>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqResultTable.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/export/ZorqBoutReport.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "support/TempDir.h"

using namespace zorq_test;

namespace {

// Builds reports from a stored test and searches their pages for pictures and texts. No printer or
// file is involved: the tests look at the report's items and parameters.
class ZorqBoutReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        // The settings are shared by the whole test program, and one test changes the user name,
        // so it is saved here and put back in TearDown.
        savedUser_ = Settings::Instance().UserName;
    }
    void TearDown() override { Settings::Instance().UserName = savedUser_; }

    // `stored` with its first bout repeated until it has `bouts`.
    static void Repeat(ZorqStoredTest& stored, size_t bouts) {
        // The copy is filled while the original still supplies the bouts; clearing the original
        // first would leave nothing to repeat.
        CIxoTesvalZorqTest test = stored.Test;
        test.ClearBouts();
        // Takes the first two bouts in turn: for three bouts the indices are 0, 1, 0. The stored
        // test therefore needs two bouts as soon as more than one is asked for.
        for (size_t i = 0; i < bouts; ++i) test.AddBout(stored.Test.Bouts()[i % 2]);
        stored.Test = test;
    }

    // Analysis and result table are kept as members because the input holds only a pointer to the
    // table and a test reads it after the build. Each further call replaces them, so results_
    // belongs to the latest report.
    report::Report Build(ZorqStoredTest& stored, double displayWeight = 81) {
        analysis_ = std::make_unique<CIxoTesvalZorqAnalysis>(&stored.Test);
        results_ = std::make_unique<ZorqResultTable>(*analysis_, stored.Test.PersonWeight);
        zorq_report::Input input;
        input.stored = &stored;
        input.results = results_.get();
        // The caller decides about the summary; with a single bout there is nothing to compare.
        input.printSummary = stored.Test.BoutCount() >= 2;
        // Four different texts, so that a swapped index would be noticed: the third one is
        // expected as "FatigueIndex".
        input.indices = {"1,0", "2,0", "3,0", "4,0"};
        // Handed over already converted to the units shown, apart from the weight in the stored
        // test.
        input.displayTestWeight = displayWeight;
        input.printedAt = "15.12.2026 08:00:00";
        for (auto& chart : input.charts) chart = {1, 2, 3};
        return zorq_report::Build(input);
    }

    // Searches all pages, so the number found also shows whether a picture is repeated. The
    // pointers lead into the report, which must outlive them.
    static std::vector<const report::ImageItem*> Images(const report::Report& r, const std::string& name) {
        std::vector<const report::ImageItem*> found;
        for (const auto& page : r.Pages())
            for (const auto* image : page.ItemsOf<report::ImageItem>())
                if (image->name == name) found.push_back(image);
        return found;
    }

    // Counts only items whose whole text is equal, so looking for "1" doesn't find "10" or "1,0".
    static int CountTexts(const report::Page& page, const std::string& text) {
        const auto texts = page.ItemsOf<report::TextItem>();
        return static_cast<int>(
            std::count_if(texts.begin(), texts.end(), [&](const auto* t) { return t->text == text; }));
    }

    InertiaGuard inertia;
    std::string savedUser_;
    std::unique_ptr<CIxoTesvalZorqAnalysis> analysis_;
    std::unique_ptr<ZorqResultTable> results_;
};

}  // namespace

TEST_F(ZorqBoutReportTest, ParametersKeepCentimetresAndKilogramsWhateverTheUnits) {
    Settings::Instance().UserName = "Sprint Lab";
    auto stored = TwoBoutTest();
    // In grams, and just below 81 kg to tell the two roundings apart: "Weight" drops the fraction
    // and prints 80, while "PersonWeight" rounds 80.999 to one decimal and prints 81,0.
    stored->Person.Weight = 80'999;
    const report::Report metric = Build(*stored, 80.999);
    EXPECT_EQ(metric.Name(), "BoutAnalyzeReport");
    EXPECT_EQ(metric.FontFamily(), "Arial");
    EXPECT_EQ(metric.Parameter("Company"), "Company: Sprint Lab");
    EXPECT_EQ(metric.Parameter("Height"), "172");
    EXPECT_EQ(metric.Parameter("Weight"), "80");
    EXPECT_EQ(metric.Parameter("PersonWeight"), "81,0");
    EXPECT_EQ(metric.Parameter("Sex"), "Female");
    EXPECT_EQ(metric.Parameter("DateAndTime"), "15.06.2012 10:20:30");
    EXPECT_EQ(metric.Parameter("BoutDuration"), "10");
    EXPECT_EQ(metric.Parameter("FatigueIndex"), "3,0");

    stored->Test.PersonWeight = 80'000;
    // 80 times 2.2026 is 176.2. Only "PersonWeight" follows the units; height and weight still
    // come from the person in centimetres and kilograms.
    const report::Report imperial = Build(*stored, 80 * 2.202643171806167);
    EXPECT_EQ(imperial.Parameter("PersonWeight"), "176,2");
    EXPECT_EQ(imperial.Parameter("Height"), "172");
    EXPECT_EQ(imperial.Parameter("Weight"), "80");
}

TEST_F(ZorqBoutReportTest, OneBoutPrintsNoSummaryAndMovesThePicturesUp) {
    auto two = TwoBoutTest();
    const report::Report withSummary = Build(*two);
    EXPECT_EQ(withSummary.Parameter("SummaryText"), "Summary");
    EXPECT_EQ(Images(withSummary, "SummaryChart").size(), 1u);
    EXPECT_EQ(Images(withSummary, "TimePPChart").size(), 1u);

    // A second stored test, so that the report with a summary and the one without start from the
    // same data.
    auto one = TwoBoutTest();
    Repeat(*one, 1);
    const report::Report single = Build(*one);
    EXPECT_EQ(single.Parameter("SummaryText"), "");
    EXPECT_EQ(single.Parameter("DecrementWork"), "");
    EXPECT_TRUE(Images(single, "SummaryChart").empty());
    EXPECT_TRUE(Images(single, "TimePPChart").empty());
    ASSERT_EQ(Images(single, "FullPowerChart").size(), 1u);
    ASSERT_EQ(Images(single, "FullRpmChart").size(), 1u);
    // One table row less, and three inches higher.
    const double rowHeight = 0.2 * 25.4;
    // The row is 0.2 inch or 5.08 mm high, and 76.2 mm are three inches, so the picture lies 81.28
    // mm higher in all. The row is taken off first to leave the part due to the summary alone.
    EXPECT_NEAR(Images(withSummary, "FullPowerChart")[0]->box.y - rowHeight -
                    Images(single, "FullPowerChart")[0]->box.y,
                76.2, 1e-9);
    EXPECT_EQ(CountTexts(single.Pages()[0], "1"), 1);
}

TEST_F(ZorqBoutReportTest, RowsAlternateLightBlueAndWhiteAndContinueUnderTheirHeader) {
    auto three = TwoBoutTest();
    Repeat(*three, 3);
    const report::Report r = Build(*three);
    std::vector<report::Rgb> fills;
    // Only filled rectangles count. There must be exactly three, one for each bout in row order,
    // beginning with the light blue.
    for (const auto* rect : r.Pages()[0].ItemsOf<report::RectItem>())
        if (rect->filled) fills.push_back(rect->colour);
    EXPECT_EQ(fills, (std::vector<report::Rgb>{0xD2EBFF, 0xFFFFFF, 0xD2EBFF}));
    // Fourteen columns: no maximum speed, decline or work.
    EXPECT_EQ(CountTexts(r.Pages()[0], "Peak Power [W]"), 1);
    EXPECT_EQ(CountTexts(r.Pages()[0], "Time to Peak [ms]"), 1);
    // Column 18 of the result table is looked up by its text, since a column that isn't printed
    // has no heading to search for. This must come before the next Build, which replaces results_.
    EXPECT_EQ(CountTexts(r.Pages()[0], results_->Cell(0, 18)), 0);

    auto forty = TwoBoutTest();
    Repeat(*forty, 40);
    const report::Report longer = Build(*forty);
    // Fatal if there is only one page, because the checks below index the second.
    ASSERT_GE(longer.PageCount(), 2);
    EXPECT_EQ(CountTexts(longer.Pages()[0], "Brake Weight [kg]"), 1);
    EXPECT_EQ(CountTexts(longer.Pages()[1], "Brake Weight [kg]"), 1);
    // The last bout's number stands on the second page, so the rows run on to the end and none is
    // cut off.
    EXPECT_EQ(CountTexts(longer.Pages()[1], "40"), 1);
    EXPECT_EQ(Images(longer, "FullRpmChart").size(), 1u);
}
