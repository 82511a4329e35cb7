// The two anaerobic exporters' tables against golden files written by hand:
// the raw flywheel stamps of a test's bouts side by side, and a bout
// comparison in both layouts, Windows-1252, byte for byte.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/compare/BoutComparison.h"
#include "anaerobic/export/BoutCompDataExporter.h"
#include "anaerobic/export/BoutDataExporter.h"
#include "base/DateTime.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace zorq_test;

namespace {

// A difference leaves the table beside the test program for a look by hand.
void ExpectExportGolden(const std::string& actual, const std::string& name) {
    const std::string expected = ReadFileBytes(SourceDir() + "/test/anaerobic/export/golden/" + name);
    if (actual != expected) {
        std::ofstream(name + ".actual", std::ios::binary) << actual;
        ADD_FAILURE() << name << " differs:\n" << actual;
    }
}

std::string RawTableOf(const std::vector<std::vector<int32_t>>& logs) {
    CIxoTesvalZorqTest test;
    for (const auto& log : logs) test.AddBout(MakeBout(7.5, log, 10));
    CIxoTesvalZorqAnalysis analysis(&test);
    BoutDataExporter exporter(&analysis, &test, true);
    return exporter.RawText();
}

// Puts hand-made rows in place of the compared tests' own, so the table's
// figures are known exactly.
class HandMadeRows : public CompDataSortMechanism {
public:
    explicit HandMadeRows(std::vector<BoutComparisonData> rows) : rows_(std::move(rows)) {}
    void Sort(std::vector<BoutComparisonData>& rows) override { rows = rows_; }

private:
    std::vector<BoutComparisonData> rows_;
};

class BoutCompExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }

    // A comparison of one stored test whose row becomes `rows`.
    void CompareRows(std::vector<BoutComparisonData> rows) {
        CIxoTesvalZorqTest& test = tests.emplace_back();
        test.AddBout(MakeBout(7.5, ConstantLog(kSteadyInterval, 5), 5));
        comparison.AddTest(&test);
        comparison.SetSortMechanism(std::make_unique<HandMadeRows>(std::move(rows)));
        ASSERT_GT(comparison.Compare(), 0);
    }

    // Renée at midnight, a whole row; Bo later that day, filled up to `boFilled`.
    static std::vector<BoutComparisonData> TwoRows(BoutRowFill boFilled) {
        BoutComparisonData renee;
        renee.Name = "Renée Lund";
        renee.Date = DateTime::EncodeDate(2012, 6, 15);
        renee.TestDuration = 30;
        renee.BrakeWeight = 7.5f;
        renee.PeakPowerPerKg = 12.346f;
        renee.MeanPowerPerKg = 10.5f;
        renee.MinPowerPerKg = 8.25f;
        renee.PowerDropPerKg = 4.1f;
        renee.TimeToPeak = 2.345f;
        renee.WorkDecrement = 12.5;
        renee.PeakPowerDecrement = 22.2222;
        renee.WorkFatigueIndex = 1234.5678;
        BoutComparisonData bo;
        bo.Name = "Bo Berg";
        bo.Date = DateTime::EncodeDate(2012, 6, 15) + DateTime::EncodeTime(10, 20, 30);
        bo.TestDuration = 10;
        bo.BrakeWeight = 10;
        bo.PeakPowerPerKg = 11;
        bo.WorkDecrement = 3;
        bo.PeakPowerDecrement = 4;
        bo.WorkFatigueIndex = 5;
        bo.PeakPowerFatigueIndex = 6;
        bo.Filled = boFilled;
        return {renee, bo};
    }

    std::deque<CIxoTesvalZorqTest> tests;
    BoutComparison comparison;
    RecordingPrompts prompts;
};

}  // namespace

TEST(BoutDataExporterTest, RawStampsStandSideBySideAsTheErgometerSentThem) {
    // 2^28 + 4 is the counter's 5 after a wrap; the later bout is the longer.
    ExpectExportGolden(RawTableOf({{-1, 1000, 1500, 2100},
                                   {-1, 268'435'460, 268'435'500, 268'435'600, 268'435'700, 268'435'800}}),
                       "bouts-raw.xls");
    struct Case {
        std::vector<std::vector<int32_t>> logs;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        // A bout out of lines adds nothing: the next bout's lines move left.
        {{{-1, 10, 20, 30}, {-1, 7}, {-1, 1, 2}},
         "192\t10\t192\t7\t192\t1\t\n128\t20\t128\t2\t\n128\t30\t\n"},
        // A start marker as the last entry gives no line.
        {{{5, 6, -1}}, "128\t5\t\n128\t6\t\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(RawTableOf(c.logs), c.expected) << c.logs.size();
}

TEST(BoutDataExporterTest, TheWindowsTablesPassThroughUnchanged) {
    CIxoTesvalZorqTest test;
    CIxoTesvalZorqAnalysis analysis(&test);
    BoutDataExporter exporter(&analysis, &test, false);
    EXPECT_EQ(exporter.CompactText(), "");
    exporter.SetCompactText("Ren\xE9\tx\n");
    exporter.SetExtendedText("a\tb\n");
    EXPECT_EQ(exporter.CompactText(), "Ren\xE9\tx\n");
    EXPECT_EQ(exporter.ExtendedText(), "a\tb\n");
}

TEST_F(BoutCompExportTest, BothLayoutsMatchTheGoldenFiles) {
    // Bo's first bout gave no results: the single-bout figures stay empty.
    CompareRows(TwoRows(BoutRowFill::BrakeWeight));
    ExpectExportGolden(BoutCompDataExporter(&comparison, true).CompactText(), "comparison-single.xls");
    ExpectExportGolden(BoutCompDataExporter(&comparison, false).CompactText(), "comparison-multi.xls");
    EXPECT_EQ(BoutCompDataExporter(&comparison, true).ExtendedText(), "");
    EXPECT_EQ(BoutCompDataExporter(&comparison, true).RawText(), "");
}

TEST_F(BoutCompExportTest, ARowWithoutABodyWeightWritesADashForEachPerKilogramFigure) {
    std::vector<BoutComparisonData> rows = TwoRows(BoutRowFill::FirstBout);
    rows[1].HasBodyWeight = false;
    rows[1].TimeToPeak = 1.5f;
    CompareRows(rows);
    const std::string text = BoutCompDataExporter(&comparison, true).CompactText();
    // The dash in Windows-1252.
    EXPECT_NE(text.find("\t10,0\t\x96\t\x96\t\x96\t\x96\t1,50\n"), std::string::npos) << text;
}

TEST_F(BoutCompExportTest, NoRowsGiveTheHeaderAloneAndTheHeaderTakesTheLanguagesSeparators) {
    const std::string single = BoutCompDataExporter(&comparison, true).CompactText();
    EXPECT_EQ(single,
              "No.\tSubject\tDate\tTest Duration [s]\tBrake Weight [kg]\tPeak Power [W/kg]\tAverage Power "
              "[W/kg]\tMinimum Power [W/kg]\tPower Drop [W/kg]\tTime at Peak Power [s]\n");

    // A language whose first text does not end in a tab joins two cells.
    TempDir dir;
    std::string language = ReadFileBytes(SourceDir() + "/resources/Languages/English.xml");
    const std::string tabbed = "<_TestNumber>No.[tab]</_TestNumber>";
    ASSERT_NE(language.find(tabbed), std::string::npos);
    language.replace(language.find(tabbed), tabbed.size(), "<_TestNumber>No.</_TestNumber>");
    WriteFileBytes(dir.File("English.xml"), language);
    ASSERT_TRUE(TextCtrl::Instance().Load(dir.File("English.xml")));
    EXPECT_EQ(BoutCompDataExporter(&comparison, false).CompactText().substr(0, 16), "No.Subject\tDate\t");
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
}
