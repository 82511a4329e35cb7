/*
 * Checks the exact text that BuildRampClipboardText makes from a RampClipboardInput: a head of
 * name, date, stages and maxima, then a row for each sample. The wording comes from the language
 * file held by the TextCtrl singleton, so the English file must be loaded before a text is built.
 * The fixture fills an input without samples, and the tests add samples and grid rows or load an
 * altered language file. The comparisons cover the whole string, so tabs, line ends and empty
 * cells count too.
 */
#include <gtest/gtest.h>

#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "exercise/protocols/RampClipboardText.h"
#include "support/TempDir.h"

namespace {

// Depends on the program folder, so the Languages folder must be there when the tests run.
std::string EnglishXml() { return Paths::ProgramFolder() + "Languages/English.xml"; }

// TextCtrl is shared by the whole process. TearDown loads English again because one test here
// loads an altered copy, which would otherwise stay in force for the tests that follow.
class RampClipboardTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(EnglishXml()));
        input.firstName = "Eva";
        input.lastName = "Lund";
        // The date is taken as finished text: its two spaces come out again in the second line of
        // kHead.
        input.dateOfTest = "5.3.2015  14:07:09";
        input.levelLabels = {"6:00 - 7:00 [min]", "7:00 - 8:00 [min]", "8:00 - 9:00 [min]"};
        // The three stage lists run in parallel by index. 150.9 has to come out as 150, which
        // shows that the workload is cut to whole watts and not rounded to 151.
        input.powers = {150.9f, 175, 200};
        input.rates = {120, 140, 160};
        input.maxHeartRate = 190;
        // The oxygen values arrive as text with their decimal comma already in place and are
        // passed through as they are.
        input.vo2lmin = "3,65";
        input.vo2mlkgmin = "48,65";
    }
    void TearDown() override { TextCtrl::Instance().Load(EnglishXml()); }

    RampClipboardInput input;
};

// The expected text for the fixture's input. Its lines end in \n alone, while the sample rows end
// in \r\n; the comparisons are exact, so the two must not be mixed up.
const char* const kHead =
    "Eva Lund\n"
    "Date of test: 5.3.2015  14:07:09\n"
    "Incremental test results\n"
    "Stage values\n"
    "Stage\tWorkload (W)\tHeart rate (bpm)\n"
    "6:00 - 7:00 [min]\t150\t120\n"
    "7:00 - 8:00 [min]\t175\t140\n"
    "8:00 - 9:00 [min]\t200\t160\n"
    "Maximal heart rate (bpm):\t190\n"
    "Maximal oxygen uptake (l/min):\t3,65\n"
    "Maximal oxygen uptake (ml/kg/min):\t48,65\n";
// Expected between kHead and the rows when there are at least two samples. The heading starts with
// a tab, as each row does, so the first column stays empty.
const char* const kDataHead =
    "Test data\n"
    "\tTime (s)\tHeart rate (bpm)\tWorkload (W)\tSpeed (rpm)\tTag\n";

TEST_F(RampClipboardTextTest, TheDataHeadComesOnlyWithMoreThanOneSample) {
    EXPECT_EQ(BuildRampClipboardText(input), kHead);

    // The row shows the sample's first three values, 5, 120 and 100. The 0 after them is not in
    // the text, and the speed 60 is matched by the grid row's first cell.
    input.samples = {{5, 120, 100, 0, 60}};
    input.gridRows = {{"60", ""}};
    EXPECT_EQ(BuildRampClipboardText(input), std::string(kHead) + "\t5\t120\t100\t60\t\r\n");

    // Stored newest first; the grid and the text run from the oldest, the
    // newest (taken when the test stopped) included.
    input.samples = {{2, 131, 125, 0, 62}, {1, 125, 100, 0, 61}, {0, 118, 100, 0, 60}};
    // Row 0 belongs to the last sample in the list, so the two lists are paired from opposite
    // ends: "legs heavy" in the middle row goes with second 1.
    input.gridRows = {{"60", ""}, {"61", "legs heavy"}, {"62", ""}};
    EXPECT_EQ(BuildRampClipboardText(input), std::string(kHead) + kDataHead +
                                                 "\t0\t118\t100\t60\t\r\n"
                                                 "\t1\t125\t100\t61\tlegs heavy\r\n"
                                                 "\t2\t131\t125\t62\t\r\n");
}

// A heart rate of 0 or less was never read: the dash, like the grid.
TEST_F(RampClipboardTextTest, SampleFieldsAreSignedAndAShortGridLeavesItsCellsEmpty) {
    // Both -1 and 0 give the dash. The workloads -5 and 2147483647, the largest 32-bit int, come
    // out as signed numbers. The one grid row goes to the oldest sample, second 0; second 1 has no
    // row, so its speed and tag cells are empty while its tabs remain.
    input.samples = {{1, -1, 2147483647, 0, 0}, {0, 0, -5, 0, 0}};
    input.gridRows = {{"0", ""}};
    EXPECT_EQ(BuildRampClipboardText(input),
              std::string(kHead) + kDataHead + "\t0\t–\t-5\t0\t\r\n\t1\t–\t2147483647\t\t\r\n");
}

TEST_F(RampClipboardTextTest, AMissingKeyLeavesAnEmptyLineAndAStrangeFormatStaysText) {
    std::string xml = ReadFileBytes(EnglishXml());
    // Replaces the first match. A failed ASSERT inside a lambda leaves the lambda and not the
    // test, so the message names the text that was not found.
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        const auto at = xml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
    };
    // With its key gone, the "Stage values" line becomes an empty line: the line break stays, so
    // the lines below keep their places.
    replace("<_ClipboardLine3>Stage values</_ClipboardLine3>", "");
    // This key formats the first stage alone, which is why the second and third stages keep their
    // usual form in the expected text. The values come in the order label, workload, heart rate.
    // %n is left as text, the first %s takes the label, and the second %s meets the whole number
    // 150, where filling stops.
    replace("<_ClipboardLine5>%s[tab]%d[tab]%s</_ClipboardLine5>",
            "<_ClipboardLine5>%n%s%s%s</_ClipboardLine5>");
    TempDir dir;
    WriteFileBytes(dir.File("English.xml"), xml);
    // Replaces the texts of the shared TextCtrl until TearDown.
    ASSERT_TRUE(TextCtrl::Instance().Load(dir.File("English.xml")));

    // The stage's workload where a text is asked for stays unfilled, never read
    // as a text, and the placeholders after it stay as they are.
    EXPECT_EQ(BuildRampClipboardText(input),
              "Eva Lund\n"
              "Date of test: 5.3.2015  14:07:09\n"
              "Incremental test results\n"
              "\n"
              "Stage\tWorkload (W)\tHeart rate (bpm)\n"
              "%n6:00 - 7:00 [min]%s%s\n"
              "7:00 - 8:00 [min]\t175\t140\n"
              "8:00 - 9:00 [min]\t200\t160\n"
              "Maximal heart rate (bpm):\t190\n"
              "Maximal oxygen uptake (l/min):\t3,65\n"
              "Maximal oxygen uptake (ml/kg/min):\t48,65\n");
}

}  // namespace
