// The single-bout export against golden files written by hand, and its rules:
// the raw stamps, the whole-kilogram divisor, the per-second rows and an
// analysis that did not succeed.
#include "anaerobic/export/TestDataExporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anaerobic/analysis/EAnalysisNotDone.h"
#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedExportDestination.h"
#include "support/TempDir.h"

using namespace zorq_test;

namespace {

// A 30-s Wingate bout whose counter wraps after about ten seconds.
constexpr int32_t kStartBeforeWrap = 268'435'456 - 10 * kTicksPerSecond;

// SetUp builds one complete test whose counter wraps during the bout, and the cases change single
// fields of it before building an analysis. The person and the test are members because the test
// and its analysis only point to them.
class TestDataExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        person.FirstName = "Renée";
        person.LastName = "Lund";
        test.Person = &person;
        test.Created = DateTime::EncodeDate(2012, 6, 15) + DateTime::EncodeTime(10, 20, 30);
        // In grams: 80.9 kg is not a whole number, so dividing by 80 and dividing by 80.9 give
        // different texts.
        test.PersonWeight = 80'900;
        test.BrakeWeight = 6'000;
        test.TestDuration = 30;
        test.FlyWheelLog = SlowingLog(kSteadyInterval, 30, kStartBeforeWrap);
    }

    // Each call builds a new analysis, so a field changed just before it is taken into account.
    std::string Compact(bool metricUnits = true) {
        CIxoTesvalZorqAnalysis analysis(&test);
        return TestDataExporter(&analysis, metricUnits).CompactText();
    }
    // Only text that ends in a line feed counts as a line, and empty lines are kept: "a\n\nb"
    // gives "a" and "", and the "b" is dropped.
    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', from)) {
            lines.push_back(text.substr(from, lf - from));
            from = lf + 1;
        }
        return lines;
    }
    // Both sides are handled as raw bytes. A difference leaves the actual table in the working
    // directory as `name`.actual, and as the failure does not end the test, the next table is
    // still compared.
    static void ExpectGolden(const std::string& actual, const std::string& name) {
        const std::string expected = ReadFileBytes(SourceDir() + "/test/anaerobic/export/golden/" + name);
        if (actual != expected) {
            std::ofstream(name + ".actual", std::ios::binary) << actual;
            ADD_FAILURE() << name << " differs:\n" << actual;
        }
    }

    CIxoPerson person;
    CIxoTesvalZorqTest test;
};

}  // namespace

TEST_F(TestDataExporterTest, TheTablesMatchTheGoldenFiles) {
    CIxoTesvalZorqAnalysis analysis(&test);
    TestDataExporter exporter(&analysis, true);
    ExpectGolden(exporter.CompactText(), "wingate-compact.xls");
    ExpectGolden(exporter.RawText(), "wingate-raw.xls");
    EXPECT_EQ(exporter.ExtendedText(), "");
}

TEST_F(TestDataExporterTest, RawStampsAreWrittenAsTheErgometerSentThem) {
    struct Case {
        std::vector<int32_t> log;
        const char* expected;
    };
    // A -1 in the log is a start marker and gets no line itself; it turns the code of the next
    // stamp from 128 into 192. In the second case 268435456 - 268435455 gives 1, while 268435455
    // is not above the limit and stays as it is.
    const Case cases[] = {
        {{100, -1, 200, 300}, "128\t100\n192\t200\n128\t300\n"},
        // The stored log carries a wrapped counter on by 2^28 - 1.
        {{268'435'456, 268'435'455}, "128\t1\n128\t268435455\n"},
        // A start marker with nothing after it writes nothing.
        {{100, 200, -1}, "128\t100\n128\t200\n"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        test.FlyWheelLog = c.log;
        CIxoTesvalZorqAnalysis analysis(&test);
        TestDataExporter exporter(&analysis, true);
        // The compact text takes the copy of the log first; these logs give no analysis.
        try {
            // Only EAnalysisNotDone is expected here; any other exception still fails the test.
            exporter.CompactText();
        } catch (const EAnalysisNotDone&) {}
        EXPECT_EQ(exporter.RawText(), c.expected) << c.log.size();
    }
}

TEST_F(TestDataExporterTest, PerKilogramValuesAreDividedByWholeKilogramsInEitherUnits) {
    CIxoTesvalZorqAnalysis analysis(&test);
    // The expected figures are narrowed to float before the division, since rounding in double
    // could give a different last digit.
    const float peak = static_cast<float>(analysis.GetPeakPower());
    const float drop = static_cast<float>(analysis.GetPowerDrop());
    const float rate = static_cast<float>(analysis.GetPowerDropRate());
    // Each figure is followed by its value per kilogram, and each cell ends in a tab, the last one
    // too. Only the drop rate per kilogram has three decimals; the others have two.
    const auto indexLine = [&](float kg) {
        return Format::PrecisionNumber(peak, 6, 2) + '\t' + Format::PrecisionNumber(peak / kg, 6, 2) + '\t' +
               Format::PrecisionNumber(drop, 6, 2) + '\t' + Format::PrecisionNumber(drop / kg, 6, 2) + '\t' +
               Format::PrecisionNumber(rate, 6, 2) + '\t' + Format::PrecisionNumber(rate / kg, 6, 3) + '\t';
    };
    struct Case {
        double grams;
        bool metricUnits;
        float divisor;
    };
    // 80.9 kg divides by 80; under a kilogram divides by 1, not by 0.
    for (const Case c : {Case{80'900, true, 80}, Case{80'900, false, 80}, Case{500, true, 1}}) {
        test.PersonWeight = c.grams;
        const std::vector<std::string> lines = LinesOf(Compact(c.metricUnits));
        // Two heading lines of the language file, then the indices.
        ASSERT_GE(lines.size(), 6u);
        // The expected line does not depend on the units: false for metricUnits changes neither
        // the divisor nor the column headings checked below.
        EXPECT_EQ(lines[3], indexLine(c.divisor)) << c.grams << (c.metricUnits ? " kg" : " lb");
        EXPECT_EQ(lines[4], "");
        EXPECT_EQ(lines[5], "Date\tTime [s]\tRpm\tPower [w]");
    }
    // Without a body weight there is nothing to divide by: a dash, in Windows-1252.
    test.PersonWeight = 0;
    EXPECT_EQ(LinesOf(Compact())[3], Format::PrecisionNumber(peak, 6, 2) + "\t\x96\t" +
                                         Format::PrecisionNumber(drop, 6, 2) + "\t\x96\t" +
                                         Format::PrecisionNumber(rate, 6, 2) + "\t\x96\t");
}

TEST_F(TestDataExporterTest, EverySecondRowCarriesTheTestsDateAndAPauseShowsAsZero) {
    // Ten seconds, then no pulse for two and a half, then pedalling again.
    std::vector<int32_t> log = ConstantLog(kSteadyInterval, 9, 1'000'000);
    // Multiplying before dividing keeps the half second in integer arithmetic. A gap of two and a
    // half seconds covers at least one whole second wherever it begins, so one row must be empty.
    const int32_t resume = log.back() + kTicksPerSecond * 5 / 2;
    for (int32_t t = 0; t <= 20 * kTicksPerSecond; t += kSteadyInterval) log.push_back(resume + t);
    test.FlyWheelLog = log;
    test.TestDuration = 20;
    test.Created = DateTime::EncodeDate(2012, 6, 15);
    CIxoTesvalZorqAnalysis analysis(&test);
    // The expected rows come from the same analysis the exporter uses, so this case checks their
    // order and format, not the figures themselves.
    const SecondTable seconds = analysis.GetSecondTable();
    const std::vector<std::string> lines = LinesOf(TestDataExporter(&analysis, true).CompactText());
    // Six lines come before the rows, as the indices, a blank line and the column headings are
    // part of them, and two empty lines close the table.
    ASSERT_EQ(lines.size(), 6 + seconds.size() + 2);
    bool pause = false;
    size_t row = 6;
    for (const auto& [second, values] : seconds) {
        // At midnight the date alone, as exported tables have always written it.
        const std::string expected = "15.6.2012\t" + std::to_string(second) + '\t' +
                                     Format::PrecisionNumber(values.first, 4, 0) + '\t' +
                                     Format::PrecisionNumber(values.second, 4, 1);
        EXPECT_EQ(lines[row++], expected);
        // A pause is a row whose revolutions and power are both zero; the leading tab keeps a
        // value such as 10 from matching.
        pause = pause || expected.ends_with("\t0\t0,0");
    }
    EXPECT_TRUE(pause) << "the pause gives no empty second";
    EXPECT_EQ(lines[row], "");
    EXPECT_EQ(lines[row + 1], "");
}

TEST_F(TestDataExporterTest, AnAnalysisThatFailedIsReportedOnceAndWritesNothing) {
    // A start marker and a single pulse leave no interval to measure a speed from, so the analysis
    // cannot succeed.
    test.FlyWheelLog = {-1, 5};
    CIxoTesvalZorqAnalysis analysis(&test);
    TestDataExporter exporter(&analysis, true);
    // Called directly, the exporter throws; through Export the same failure must become a message
    // instead.
    EXPECT_THROW(exporter.CompactText(), EAnalysisNotDone);

    TempDir dir;
    RecordingPrompts prompts;
    ScriptedExportDestination destination;
    // The raw file is refused as well, although RawText itself can write stamps for logs without
    // an analysis, as the case for raw stamps shows.
    for (int item :
         {ExportDestination::kClipboard, ExportDestination::kCompactFile, ExportDestination::kRawFile}) {
        destination.choice = ExportDestination::Choice{item, dir.File("out.xls")};
        exporter.Export(destination, "suggested", true, true);
        EXPECT_FALSE(exporter.Exported) << item;
    }
    // Three exports give three equal messages, so no attempt reports twice or stays silent.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(3, "Analysis not done!"));
    EXPECT_FALSE(destination.clipboard);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.xls")));
}
