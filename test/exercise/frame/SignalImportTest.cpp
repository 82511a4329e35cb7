/*
 * Runs the signal import against the fixture's database. SaveSignal checks the name, then the
 * data, then stores, and answers with the first problem it meets; the tests read the table back to
 * see what really arrived. Loading a file is tested apart from storing, with the loaded text going
 * through the same value parser.
 */
#include <gtest/gtest.h>

#include "exercise/frame/SignalImport.h"
#include "support/DataManagerFixture.h"

namespace {

using signal_import::Problem;
using signal_values::Separator;

// A recorded test's Created carries fractions of a second; its signals are
// found by that exact value.
const signal_import::TestKey kTest{"TesvalR60AstrandTests", 46000.5123456789};

class SignalImportTest : public DataManagerFixture {
protected:
    // The lookup uses the unrounded Created value, so a key that lost digits while storing would
    // leave this list empty.
    std::vector<TestSignal> Stored() {
        std::vector<TestSignal> signals;
        EXPECT_TRUE(m->GetTestSignals(signals, kTest.created, kTest.tableName));
        return signals;
    }
};

TEST_F(SignalImportTest, StoresTheValuesUnderTheTestsExactKey) {
    struct Case {
        const char* text;
        Separator separator;
        std::vector<double> values;
    };
    // With Line as separator the comma is a decimal mark, so "82,5" is one value. A separator at
    // the very end adds no value in either form.
    const Case cases[] = {
        {"1,2,3", Separator::Comma, {1, 2, 3}},
        {"1,2,3,", Separator::Comma, {1, 2, 3}},
        {"80\n82,5\n85", Separator::Line, {80, 82.5, 85}},
        {"80\n82,5\n85\n", Separator::Line, {80, 82.5, 85}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(signal_import::SaveSignal(*m, kTest, "Lactate", c.text, c.separator), Problem::None) << c.text;
        // The cases share one key and one name, and saving again adds a signal instead of
        // replacing the earlier one. The newest is therefore at the back, and four signals remain
        // at the end.
        const auto signals = Stored();
        ASSERT_FALSE(signals.empty());
        EXPECT_EQ(signals.back().Data, c.values) << c.text;
        EXPECT_EQ(signals.back().SignalName, "Lactate");
        EXPECT_EQ(signals.back().TableName, kTest.tableName);
        EXPECT_EQ(signals.back().TestCreated, kTest.created);
    }
    EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(SignalImportTest, StopsAtTheFirstProblemAndStoresNothing) {
    struct Case {
        const char* name;
        const char* text;
        Separator separator;
        Problem problem;
    };
    const Case cases[] = {
        {"", "", Separator::Line, Problem::NoName},  // the name is checked before the data
        {"", "1,2", Separator::Comma, Problem::NoName},
        {"Lactate", "", Separator::Comma, Problem::NoData},
        {"Lactate", "1,2,\n3,4,", Separator::Comma, Problem::NotANumber},
        {"Lactate", "80\n\n85", Separator::Line, Problem::NotANumber},
        {"Lactate", "80\n8x", Separator::Line, Problem::NotANumber},
    };
    for (const auto& c : cases)
        EXPECT_EQ(signal_import::SaveSignal(*m, kTest, c.name, c.text, c.separator), c.problem) << c.text;
    // Checked once after all cases: "80" before the bad "8x" must not be stored either. No prompt
    // appears, as these problems are only returned to the caller.
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(SignalImportTest, AFailedStoreIsReportedAsSuch) {
    // Name and data are valid here, so the missing table is the one thing that can fail.
    Exec("DROP TABLE TesvalR60TestSignals");
    EXPECT_EQ(signal_import::SaveSignal(*m, kTest, "Lactate", "1,2", Separator::Comma), Problem::StoreFailed);
    EXPECT_FALSE(prompts.Texts().empty());  // the database names its error itself
}

TEST_F(SignalImportTest, FilesInEitherEncodingGiveTheSameValues) {
    WriteFileBytes(dir.File("utf8.txt"), "80\r\n82,5\r\n85\r\n");
    // The length has to be given because the text contains NUL bytes: 2 for the byte order mark
    // and 12 characters of 2 bytes make 26. The literals are split so that "\0" and a following
    // digit are not read as one octal escape.
    WriteFileBytes(dir.File("utf16.txt"), std::string("\xFF\xFE" "8\0" "0\0" "\r\0\n\0" "8\0" "2\0" ",\0" "5\0"
                                                      "\r\0\n\0" "8\0" "5\0",
                                                      26));
    for (const char* name : {"utf8.txt", "utf16.txt"}) {
        const auto loaded = signal_import::LoadSignalFile(dir.File(name));
        ASSERT_EQ(loaded.problem, Problem::None) << name;
        EXPECT_EQ(signal_values::ParseValues(loaded.text, Separator::Line), (std::vector<double>{80, 82.5, 85}))
            << name;
    }
    EXPECT_EQ(signal_import::LoadSignalFile(dir.File("missing.txt")).problem, Problem::FileDoesntExist);
    // A folder's path is answered like a missing file.
    EXPECT_EQ(signal_import::LoadSignalFile(dir.path()).problem, Problem::FileDoesntExist);
}

}  // namespace
