/*
 * Checks the calculations, texts and report pages used to analyze a test, mostly by feeding
 * hand-made input to free functions and comparing the results. Samples are passed newest first,
 * while chart points come out oldest first. A heart rate of 0 means a second without a reading,
 * and an empty optional means that there is no result to give. The report header tests work on the
 * Settings and TextCtrl singletons, so their fixture loads the language file first and puts the
 * settings back at the end. The tag editor tests use a map as the grid, so each write can be seen
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/TagCellEditor.h"

namespace {

TEST(AnalyzeFrame, TrimAnsiStringDropsBlanksAndControls) {
    EXPECT_EQ(analyze_frame::TrimAnsiString("  word\r\n"), "word");
    EXPECT_EQ(analyze_frame::TrimAnsiString("   "), "");
    // The trailing \x01 must go like a blank does, while the blank between the two words stays.
    EXPECT_EQ(analyze_frame::TrimAnsiString("\tone two\x01"), "one two");
}

TEST(AnalyzeFrame, MaxHrLinesSpanTheTimeAxis) {
    // With 0 and 14 as the last two arguments the lines run from 0 to 13, one short of 14. The
    // second line lies at 75 % of the first: 0.75 * 200 = 150.
    const auto lines = analyze_frame::ComputeMaxHrLines(200, 0, 14);
    EXPECT_DOUBLE_EQ(lines.maxHr.from.x, 0);
    EXPECT_DOUBLE_EQ(lines.maxHr.to.x, 13);
    EXPECT_DOUBLE_EQ(lines.maxHr.from.y, 200);
    EXPECT_DOUBLE_EQ(lines.maxHr.to.y, 200);
    EXPECT_DOUBLE_EQ(lines.maxHr.label.x, 2);
    EXPECT_DOUBLE_EQ(lines.maxHr.label.y, 200);
    EXPECT_DOUBLE_EQ(lines.seventyFivePercent.from.y, 150);
    EXPECT_DOUBLE_EQ(lines.seventyFivePercent.to.x, 13);
    EXPECT_DOUBLE_EQ(lines.seventyFivePercent.label.x, 2);
}

// A stage at 150 bpm whose belt lost contact for some seconds: each group of
// ten seconds gives the mean of the seconds read, or no point with fewer than
// five of them.
TEST(AnalyzeFrame, TheAverageHeartRateCurveLeavesTheSecondsWithoutAReadingOut) {
    using XY = std::vector<std::pair<double, double>>;
    // Seconds 0..(size-1) at x = 100 + second, `bpm` except at `lost`.
    const auto stage = [](int size, std::vector<int> lost, double bpm = 150) {
        // The x values start at 100, not 0, so an average placed by its index in the vector
        // instead of by the points' own x would show up as 4.5 instead of 104.5.
        std::vector<analyze_frame::ChartPoint> points;
        for (int s = 0; s < size; ++s)
            points.push_back({100.0 + s, std::find(lost.begin(), lost.end(), s) == lost.end() ? bpm : 0});
        return points;
    };
    const auto averages = [](const std::vector<analyze_frame::ChartPoint>& heartRates) {
        XY xy;
        for (const auto& point : analyze_frame::HeartRateGroupAverages(heartRates))
            xy.emplace_back(point.x, point.y);
        return xy;
    };
    struct Case {
        const char* what;
        std::vector<analyze_frame::ChartPoint> heartRates;
        XY averages;
    };
    // A group's x is the middle of its ten seconds, (100 + 109) / 2 = 104.5, whichever seconds
    // were lost. The limit is tested from both sides: five lost seconds leave five readings and a
    // point, six leave four and none. A group without a point is skipped, and the groups after it
    // keep their places.
    const Case cases[] = {
        {"every second read", stage(30, {}), {{104.5, 150}, {114.5, 150}, {124.5, 150}}},
        // Averaged in, these drew the curve at 75 and 120 bpm.
        {"seven drop-outs, at most five in a group",
         stage(30, {0, 2, 4, 6, 8, 21, 27}),
         {{104.5, 150}, {114.5, 150}, {124.5, 150}}},
        {"six drop-outs in a group give no point",
         stage(30, {10, 11, 12, 13, 14, 19}),
         {{104.5, 150}, {124.5, 150}}},
        {"a group without a reading gives no point",
         stage(20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         {{114.5, 150}}},
        {"an incomplete last group gives none", stage(19, {}), {{104.5, 150}}},
        {"fewer than ten points", stage(9, {}), {}},
        {"five read at 140", stage(10, {1, 3, 5, 7, 9}, 140), {{104.5, 140}}},
        {"four read at 160", stage(10, {0, 1, 3, 5, 7, 9}, 160), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(averages(c.heartRates), c.averages) << c.what;

    // The mean of the seconds read, not of ten.
    std::vector<analyze_frame::ChartPoint> rising;
    // Second 4 is lost. The rates 100 to 109 add up to 1045, so the nine readings left give (1045
    // - 104) / 9, about 104.56. Dividing by ten would give 94.1. The x stays 4.5 although the
    // group is one reading short.
    for (int s = 0; s < 10; ++s) rising.push_back({static_cast<double>(s), s == 4 ? 0.0 : 100.0 + s});
    EXPECT_EQ(averages(rising), (XY{{4.5, (1045 - 104) / 9.0}}));
}

class ReportHeaderTest : public ::testing::Test {
protected:
    // The current settings are read before the test values are written, because the singleton
    // outlives the test and TearDown needs the old values to put back.
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        savedSi = Settings::Instance().SI;
        savedName = Settings::Instance().GetUserName();
        savedPhone = Settings::Instance().GetUserPhone();
        ASSERT_TRUE(Settings::Instance().SetUserName("Fit Lab"));
        ASSERT_TRUE(Settings::Instance().SetUserPhone("555 123"));
    }
    // GoogleTest runs this after a failed assertion too, so the name, phone number and unit of one
    // test do not carry over into the next.
    void TearDown() override {
        Settings::Instance().SI = savedSi;
        Settings::Instance().SetUserName(savedName);
        Settings::Instance().SetUserPhone(savedPhone);
    }
    int savedSi = 1;
    std::string savedName, savedPhone;
};

TEST_F(ReportHeaderTest, FillsThePersonAndTestBlock) {
    // SI is 1 for kilograms and 2 for pounds. Each round builds a new report, so a caption left
    // from the first unit cannot satisfy the check for the second.
    for (int si : {1, 2}) {
        Settings::Instance().SI = si;
        report::Report report("AstrandAnalyze");
        analyze_frame::SetReportHeaderParams(report);
        EXPECT_EQ(report.Parameter("FileLink"), "Images\\Tesval Logo.bmp");
        EXPECT_EQ(report.Parameter("WeightText"), si == 1 ? "Weight (kg):" : "Weight (lbs):");
        EXPECT_EQ(report.Parameter("CompanyPhoneNumber"), "Tel. 555 123");
        EXPECT_EQ(report.Parameter("CompanyName"), "Fit Lab");
        // For these captions it is enough that some text is there, so their wording in the
        // language file may change without breaking the test.
        for (const char* key : {"TesvalCaption", "FirstNameText", "LastNameText", "StreetAddressText",
                                "PostCodeText", "TownText", "CountryText", "PhoneText", "SexText",
                                "HeightText", "DateText", "TestTypeText", "TestDateText", "SupervisorText",
                                "AdditionalInfoText", "TestInformationText", "PersonInformationText"}) {
            EXPECT_FALSE(report.Parameter(key).empty()) << key;
        }
    }
}

TEST(AnalyzeFrame, BorgExplanationIsFilledOnlyIntoAnEmptyCellFromANumber) {
    // 8 is a known number with an empty text, which must give the same result as a number that is
    // not in the map.
    const std::map<unsigned, std::string> texts{{6, "six"}, {13, "thirteen"}, {8, ""}};
    struct Case {
        const char* value;
        const char* explanation;
        std::optional<std::string> fill;
    };
    // nullopt means the cell is left alone, an empty string means it is filled with nothing. A
    // number without a text, such as 0, 21 or -3, gives the empty string. A value that is not
    // wholly a number, such as 13x, gives nullopt, as does a cell that already holds an
    // explanation. A leading blank, as in " 6", is accepted.
    const Case cases[] = {
        {"13", "", "thirteen"}, {" 6", "", "six"},      {"0", "", ""},     {"21", "", ""}, {"-3", "", ""},
        {"8", "", ""},          {"x", "", std::nullopt}, {"", "", std::nullopt}, {"13", "kept", std::nullopt},
        {"13x", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analyze_frame::BorgExplanationToFill(c.value, c.explanation, texts), c.fill) << c.value;
}

TEST(AnalyzeFrame, PoundUnitsConvertTheStoredValuesForShowingOnly) {
    // Inches are cut off, not rounded: 180 / 2.54 = 70.87, so 70 inches or 5'10'', and 152 / 2.54
    // = 59.84, so 59 inches or 4'11''. Rounding would give 5'11'' and 5'0''.
    EXPECT_EQ(analyze_frame::FeetAndInchesText(180), "5'10''");
    EXPECT_EQ(analyze_frame::FeetAndInchesText(152), "4'11''");
    // A person's weight is stored in grams and a test's in kilograms, and the flag is true for
    // showing kilograms. 80 kg are 176.37 lbs, shown as 176. Fractions are dropped here as well:
    // 80999 g show as 80 and 75.9 kg as 75.
    EXPECT_EQ(analyze_frame::ShownPersonWeight(80000, false), 176);
    EXPECT_EQ(analyze_frame::ShownPersonWeight(80999, true), 80);
    EXPECT_EQ(analyze_frame::ShownTestWeight(80.0, false), 176);
    EXPECT_EQ(analyze_frame::ShownTestWeight(75.9, true), 75);
}

using Sample = TestParams::TestData;

// Samples newest first, seconds first..last, heart rate 100 + second.
std::vector<Sample> SamplesUpTo(int last, int first = 0) {
    std::vector<Sample> samples;
    // The rate starts again every 50 seconds: second 720 has 720 % 50 = 20, so 120 bpm, and second
    // 765 has 115. Expected drops must be worked out with this remainder. If last is below first
    // the loop does not run and the result is empty.
    for (int s = last; s >= first; --s) samples.push_back({s, 100 + s % 50, 0, 0, 0});
    return samples;
}

TEST(AnalyzeFrame, SamplesAreFoundByTheirSecondNotByPosition) {
    // The samples are for seconds 3, 2 and 1, so second 2 is at index 1. Taking the second as an
    // index from either end would find another sample.
    const std::vector<Sample> fromOne = SamplesUpTo(3, 1);
    ASSERT_NE(analyze_frame::SampleOfSecond(fromOne, 2), nullptr);
    EXPECT_EQ(analyze_frame::SampleOfSecond(fromOne, 2)->HeartRate, 102);
    EXPECT_EQ(analyze_frame::SampleOfSecond(fromOne, 4), nullptr);
}

// A sample's heart rate of 0 is a second the belt read nothing: a gap in the
// heart-rate curve and a dash in the texts; the average curve still groups the
// test's seconds ten by ten.
TEST(AnalyzeFrame, ASecondWithoutAHeartRateIsAGapInTheCurveAndTheTexts) {
    using XY = std::vector<std::pair<double, double>>;
    const auto xy = [](const std::vector<analyze_frame::ChartPoint>& points) {
        XY result;
        for (const auto& p : points) result.emplace_back(p.x, p.y);
        return result;
    };
    // Second 0 (the stored test's all-zero sample), 3 and 7 lost; six of the second ten.
    const std::vector<int> lost = {0, 3, 7, 12, 13, 14, 15, 16, 17};
    std::vector<Sample> samples;
    for (int s = 29; s >= 0; --s)
        samples.push_back(
            {s, std::find(lost.begin(), lost.end(), s) == lost.end() ? 100 + s : 0, 60, 100, 0});

    // The expected points are built oldest first, the reverse of the samples, and leave out the
    // lost seconds instead of giving them a y of 0.
    XY read;
    for (int s = 0; s < 30; ++s)
        if (std::find(lost.begin(), lost.end(), s) == lost.end()) read.emplace_back(s, 100 + s);
    EXPECT_EQ(xy(analyze_frame::ReadHeartRatePoints(samples)), read);
    EXPECT_TRUE(analyze_frame::ReadHeartRatePoints({}).empty());
    // Seconds 1, 2, 4, 5, 6, 8 and 9 of the first ten; ten read of the last.
    EXPECT_EQ(xy(analyze_frame::AverageHeartRatePoints(samples)), (XY{{4.5, 100 + 35 / 7.0}, {24.5, 124.5}}));

    EXPECT_EQ(analyze_frame::HeartRateText(139), "139");
    // Zero and negative rates both give the dash, so neither shows up as a number.
    EXPECT_EQ(analyze_frame::HeartRateText(0), "–");
    EXPECT_EQ(analyze_frame::HeartRateText(-1), "–");
}

// A tag point sits on the "Heart Rate" curve as it is drawn: at a second the
// belt read nothing or that has no sample, on the line joining the readings
// around it; before the first or after the last reading, level with the
// nearest one, also before the first or after the newest sample. Only a test
// without a reading has no point.
TEST(AnalyzeFrame, ATagPointSitsOnTheHeartRateCurveAsDrawn) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> secondAndRate;  // oldest first; 0 read nothing
        int second;
        std::optional<double> y;
    };
    const std::vector<std::pair<int, int>> fourLost = {{10, 100}, {11, 0}, {12, 0}, {13, 0}, {14, 140}};
    // Between two readings the value follows time, not the number of samples: from 100 at second
    // 10 to 140 at second 14, second 11 gives 100 + 40 * 1 / 4 = 110, even if seconds 12 and 13
    // have no sample. The result is not rounded, so halfway between 120 and 131 is 125.5.
    const std::vector<Case> cases = {
        {"a second read", {{0, 0}, {1, 120}, {2, 130}}, 1, 120},
        {"one second lost between two readings", {{0, 120}, {1, 0}, {2, 131}}, 1, 125.5},
        {"a quarter into a gap", fourLost, 11, 110},
        {"three quarters into a gap", fourLost, 13, 130},
        {"a falling line", {{10, 140}, {11, 0}, {12, 0}, {13, 0}, {14, 100}}, 11, 130},
        {"a second the samples skip counts on the time axis", {{10, 100}, {11, 0}, {14, 140}}, 11, 110},
        {"before the first reading", {{0, 0}, {1, 0}, {2, 95}, {3, 97}}, 0, 95},
        {"after the last reading", {{0, 0}, {1, 120}, {2, 122}, {3, 0}, {4, 0}}, 4, 122},
        {"a test that read nothing", {{0, 0}, {1, 0}, {2, 0}}, 1, std::nullopt},
        {"a second the samples skip, between two readings", {{0, 120}, {2, 130}}, 1, 125},
        {"a second the samples skip, beside a second read nothing", {{0, 120}, {1, 0}, {4, 160}}, 2, 140},
        {"before the first sample", {{1, 95}, {2, 97}}, 0, 95},
        {"after the newest sample", {{19, 0}, {20, 130}, {21, 0}}, 25, 130},
        {"a second without a sample in a test that read nothing", {{1, 0}, {2, 0}}, 5, std::nullopt},
        {"no samples", {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases are written oldest first to be readable and are turned round here, because the
        // function takes its samples newest first.
        std::vector<Sample> newestFirst;
        for (auto it = c.secondAndRate.rbegin(); it != c.secondAndRate.rend(); ++it)
            newestFirst.push_back({it->first, it->second, 60, 100, 0});
        EXPECT_EQ(analyze_frame::TagPointHeartRate(newestFirst, c.second), c.y) << c.what;
    }
}

TEST(AnalyzeFrame, CooldownBandNeedsTheMarkerASampleAtTheEndAndALaterOne) {
    // The marker may stand after other text, but its case counts: "Cool down on." below gives no
    // band.
    const std::string marker = "Ramp. Cool Down on.";
    struct Case {
        const char* what;
        std::string info;
        std::vector<Sample> samples;
        std::optional<std::pair<int, int>> band;
    };
    // The band runs from second 720, the end of the main phase passed below, to the newest sample.
    // It needs a sample at exactly 720, so samples starting at 721 give none, and a later one, so
    // a test that ends at 720 gives none either.
    const std::vector<Case> cases = {
        {"stopped part-way into the cool-down", marker, SamplesUpTo(765), std::pair{720, 765}},
        {"a completed cool-down", marker, SamplesUpTo(780), std::pair{720, 780}},
        {"stopped before the cool-down", marker, SamplesUpTo(650), std::nullopt},
        {"ended exactly at the main phase", marker, SamplesUpTo(720), std::nullopt},
        {"no marker", "Cool down on.", SamplesUpTo(780), std::nullopt},
        {"no sample at the end of the main phase", marker, SamplesUpTo(780, 721), std::nullopt},
        {"no samples", marker, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto band = analyze_frame::CooldownAfter(c.info, c.samples, 720);
        // This has to be an ASSERT, because the lines below read both optionals, which is only
        // allowed when both hold a value.
        ASSERT_EQ(band.has_value(), c.band.has_value()) << c.what;
        if (!band) continue;
        EXPECT_EQ(band->start, c.band->first) << c.what;
        EXPECT_EQ(band->end, c.band->second) << c.what;
        // The drop is the rate at the start minus the rate at the end. Ending at 765 it is 120 -
        // 115 = 5, ending at 780 it is 120 - 130 = -10.
        const int expectedDrop = analyze_frame::SampleOfSecond(c.samples, band->start)->HeartRate -
                                 analyze_frame::SampleOfSecond(c.samples, band->end)->HeartRate;
        EXPECT_EQ(band->drop, expectedDrop) << c.what;
    }
    // The drop is signed: the heart rate may rise in the cool-down.
    std::vector<Sample> rising = SamplesUpTo(723);
    // The front is the newest sample, second 723, which is the end of the band.
    rising.front().HeartRate = 200;
    EXPECT_EQ(analyze_frame::CooldownAfter(marker, rising, 720)->drop, 120 - 200);
    EXPECT_EQ(analyze_frame::CooldownDropText(*analyze_frame::CooldownAfter(marker, rising, 720)), "-80");

    // A second the belt read nothing gives no drop, whichever end it is.
    for (const int unread : {720, 723}) {
        std::vector<Sample> lost = SamplesUpTo(723);
        // With the newest sample first, second s is at index 723 - s, so 720 is at index 3 and 723
        // at index 0.
        lost[static_cast<size_t>(723 - unread)].HeartRate = 0;
        const auto band = analyze_frame::CooldownAfter(marker, lost, 720);
        ASSERT_TRUE(band) << unread;
        EXPECT_EQ(band->drop, std::nullopt) << unread;
        EXPECT_EQ(analyze_frame::CooldownDropText(*band), "–") << unread;
    }
    // Seconds 0 to 130 are 131 samples, and 131 % 60 = 11, so the band starts at second 119. Its
    // newest sample is unread, which removes the drop but not the band.
    std::vector<Sample> lastMinute = SamplesUpTo(130);
    lastMinute.front().HeartRate = 0;
    const auto band = analyze_frame::LastMinuteCooldown(lastMinute);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->start, 130 - 131 % 60) << "n mod 60 samples before the newest";
    EXPECT_EQ(band->drop, std::nullopt);
}

TEST(AnalyzeReport, PersonBlockShowsTheParametersAndTheGraphPageHasItsPicture) {
    report::Report report("AstrandAnalyze");
    report.Parameters()["FirstNameText"] = "First name:";
    report.Parameters()["FirstName"] = "Eva";
    report.Parameters()["AdditionalInfo"] = "Cool Down on.";
    report::Page& first = report.AddPage();
    // The return value is the height at which the next content can start, so each text box has to
    // end at or above it. The 0.01 allows for rounding.
    const double below = analyze_report::AddPersonAndTestBlock(first, report);
    EXPECT_GT(below, analyze_report::kMarginMm);
    std::vector<std::string> texts;
    for (const report::TextItem* item : first.ItemsOf<report::TextItem>()) texts.push_back(item->text);
    for (const char* expected : {"First name:", "Eva", "Cool Down on."})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    for (const report::TextItem* item : first.ItemsOf<report::TextItem>())
        EXPECT_LE(item->box.y + item->box.height, below + 0.01) << item->text;
    EXPECT_TRUE(first.FindImage(analyze_report::kLogoImage));

    // Looking for the page before it is added shows that the later hit comes from AddTestGraphPage
    // and not from the report's own set-up.
    EXPECT_FALSE(analyze_report::FindReportComponent(report, "TestGraphPage"));
    analyze_report::AddTestGraphPage(report);
    const auto page = analyze_report::FindReportComponent(report, "TestGraphPage");
    ASSERT_TRUE(page.page);
    EXPECT_EQ(page.page, &report.Pages()[1]);
    EXPECT_TRUE(analyze_report::FindReportComponent(report, "TestGraphBitmap", page.page).image);
    // Given a page, the search stays on it: the picture is on the second page and must not be
    // found from the first.
    EXPECT_FALSE(analyze_report::FindReportComponent(report, "TestGraphBitmap", &report.Pages()[0]));
}

// Gives the editor a map of row to text through a read and a write callback. The rows cover a
// text, an empty cell and a cell with only a line break. Reading a row that is not in the map adds
// it with an empty text.
class TagCellEditorTest : public ::testing::Test {
protected:
    std::map<int, std::string> cells{{5, "old"}, {6, ""}, {7, "\r\n"}};
    TagCellEditor editor{[this](int row) { return cells[row]; },
                         [this](int row, const std::string& text) { cells[row] = text; }};
};

TEST_F(TagCellEditorTest, AnUnsavedEditIsUndoneWhenAnotherRowIsPicked) {
    const auto onFive = editor.Select(5);
    EXPECT_EQ(onFive.memo, "old");
    EXPECT_FALSE(onFive.saveEnabled);
    EXPECT_TRUE(onFive.removeEnabled);
    // Edit writes to the cell straight away, trimmed, without waiting for a save. That is why the
    // editor must keep the old text and put it back when row 6 is selected.
    editor.Edit("  new text\r\n");
    EXPECT_EQ(cells[5], "new text");
    const auto onSix = editor.Select(6);
    EXPECT_EQ(cells[5], "old");
    EXPECT_EQ(onSix.memo, "");
    EXPECT_FALSE(onSix.removeEnabled);
}

TEST_F(TagCellEditorTest, ASavedTextStaysAndALineBreakCountsAsEmpty) {
    editor.Select(6);
    editor.Edit("saved");
    // Saving makes the new text the one to keep. Without this call, selecting row 7 would put the
    // empty text back into row 6.
    editor.SetSelectedTagCell("saved", 6);
    editor.Select(7);
    EXPECT_EQ(cells[6], "saved");
    // Row 7 holds "\r\n", which is empty once trimmed, so there is nothing to remove.
    EXPECT_FALSE(editor.Select(7).removeEnabled);
}

// At a tag without a sample the editor holds no row: what was typed in the
// row it leaves goes back, typing writes no cell, and picking a row again
// puts nothing back into the row it held before.
TEST_F(TagCellEditorTest, WithoutARowTheEditorWritesNoCell) {
    editor.Select(5);
    editor.Edit("unsaved");
    editor.Release();
    EXPECT_EQ(cells[5], "old");
    EXPECT_EQ(editor.SelectedRow(), std::nullopt);
    const std::map<int, std::string> released = cells;
    editor.Edit("typed nowhere");
    EXPECT_EQ(cells, released);
    // The cell is changed after the release, so if the editor still remembered row 5, the next
    // Select would overwrite this text with "old".
    cells[5] = "saved elsewhere";
    EXPECT_EQ(editor.Select(6).memo, "");
    EXPECT_EQ(cells[5], "saved elsewhere");
    EXPECT_EQ(editor.SelectedRow(), 6);
}

TEST(AnalyzeFrame, TimeLabelsFromTheirTextShowWholeMinutesOnly) {
    // Labels are seconds and are shown as minutes. Comma and point are both taken as thousands
    // separators, so 1,200 and 1.200 are 1200 / 60 = 20. 90 is not a whole minute and stays blank,
    // while 0 is shown.
    const std::pair<const char*, const char*> cases[] = {
        {"120", "2"}, {"90", ""}, {"1,200", "20"}, {"1.200", "20"}, {"x", ""}, {"", ""}, {"0", "0"}, {"150,5", ""}};
    for (const auto& [label, shown] : cases) EXPECT_EQ(analyze_frame::TestChartAxisLabelText(label), shown) << label;
}

}  // namespace
