/*
 * Writes small Paradox tables into a temporary directory, opens them through PxOldTableReader and
 * checks the values, blobs, record counts and errors that come back. The tests first write a
 * well-formed table, and those about damage then overwrite its bytes on disk before opening it
 * again. Open takes the directory with a trailing slash and the table name without an extension; a
 * callback given to the reader receives the table's name when its blob file is unusable. A table
 * that can't be opened is reported by OldTableError, while a bad blob file costs only the blobs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "base/DateTime.h"
#include "data/old/PxOldTableReader.h"
#include "support/ParadoxWriter.h"
#include "support/TempDir.h"

namespace {

using paradox::Field;
using paradox::Type;

using paradox::PatternBytes;

class PxReaderTest : public ::testing::Test {
protected:
    // Writes a two-row table with a .DB and a .MB file. The first row holds ordinary values; the
    // second holds edge cases: empty text, negative numbers, the last second of 1999, a leap day,
    // a zero and an empty blob. The tests rely on these exact values, such as the 45-byte blob and
    // the MaxHeartRate of 185, so a change here must be carried into them.
    void WriteTests(const std::string& name) {
        paradox::WriteTable(dir.path(), name,
                            {{"ID", Type::Alpha, 10},
                             {"Supervisor", Type::Alpha},
                             {"MaxHeartRate", Type::Long},
                             {"Weight", Type::Number},
                             {"Passed3", Type::Logical},
                             {"Created", Type::Timestamp},
                             {"DateOfBirth", Type::Date},
                             {"Beats", Type::Short},
                             {"DataFile", Type::Blob}},
                            {{std::string("07"), std::string("Jörg"), int32_t{185}, paradox::Number{70500.9},
                              paradox::Logical{true}, paradox::Timestamp{2003, 3, 14, 10, 25, 0},
                              paradox::Date{1970, 6, 15}, int32_t{-3}, paradox::Blob{PatternBytes(45)}},
                             {std::string("8"), std::string(""), int32_t{-2}, paradox::Number{-1.5},
                              paradox::Logical{false}, paradox::Timestamp{1999, 12, 31, 23, 59, 59},
                              paradox::Date{2000, 2, 29}, int32_t{0}, paradox::Blob{""}}});
    }
    // GoogleTest builds a new fixture for each test, so tests can reuse a table name without
    // seeing one another's files.
    TempDir dir;
};

TEST_F(PxReaderTest, ReadsEveryFieldTypeWithOldDayNumbers) {
    WriteTests("AstraR30");
    // Checks the writer's encoding first, so that a wrong date below points to the reader. Paradox
    // counts days from year 1: 14 March 2003 is day 731288, and 731288 * 86400000 ms plus 37500000
    // ms for 10:25 gives this number.
    EXPECT_EQ(paradox::TimestampMs({2003, 3, 14, 10, 25, 0}), 63183320700000.0);
    PxOldTableReader reader;
    auto t = reader.Open(dir.path() + "/", "ASTRAR30");
    ASSERT_EQ(t->RowCount(), 2);
    EXPECT_EQ(t->AsString(0, "id"), "07");
    EXPECT_EQ(t->AsString(0, "Supervisor"), "Jörg");
    EXPECT_EQ(t->AsInteger(0, "MaxHeartRate"), 185);
    EXPECT_EQ(t->AsInteger(1, "MaxHeartRate"), -2);
    EXPECT_DOUBLE_EQ(t->AsFloat(0, "Weight"), 70500.9);
    // The fraction is cut off towards zero, not rounded: 70500.9 gives 70500, and -1.5 in the next
    // row gives -1.
    EXPECT_EQ(t->AsInteger(0, "Weight"), 70500);
    EXPECT_EQ(t->AsInteger(1, "Weight"), -1);
    EXPECT_TRUE(t->AsBoolean(0, "Passed3"));
    EXPECT_FALSE(t->AsBoolean(1, "Passed3"));
    // Day numbers on the reading side count from 30 December 1899, so Paradox day 731288 becomes
    // 731288 - 693594 = 37694. The time is a fraction of a day: 10:25 is 625 of 1440 minutes. The
    // tolerance allows for rounding in that fraction.
    EXPECT_NEAR(t->AsDateTime(0, "Created"), 37694 + 625.0 / 1440, 1e-9);
    EXPECT_EQ(t->AsString(0, "Created"), "14.3.2003 10:25:00");
    EXPECT_EQ(t->AsString(1, "Created"), "31.12.1999 23:59:59");
    EXPECT_DOUBLE_EQ(t->AsDateTime(0, "DateOfBirth"), 25734.0);
    EXPECT_DOUBLE_EQ(t->AsDateTime(1, "DateOfBirth"), DateTime::EncodeDate(2000, 2, 29));
    EXPECT_EQ(t->AsInteger(0, "Beats"), -3);
    EXPECT_EQ(t->AsString(0, "MaxHeartRate"), "185");
    EXPECT_THROW(t->AsString(0, "NoSuchField"), OldTableError);
    // The look-up compares text, not numeric value: "8" finds row 1, but "7" does not find the row
    // whose ID is "07".
    EXPECT_EQ(t->RowsWhere("ID", "8"), std::vector<int>{1});
    EXPECT_TRUE(t->RowsWhere("ID", "7").empty());
}

// The blob file is read as pxlib seeks through it, in pieces: blobs around a
// 4 kB block's size and one larger than any read buffer come back whole.
TEST_F(PxReaderTest, BlobsReadBackByteForByte) {
    // The sizes are deliberately not ascending: the 12-byte blob follows the 70000-byte one, so a
    // read that depended on the previous blob's size or position would show up.
    const std::vector<size_t> sizes{0, 5, 45, 300, 5000, 4087, 4096, 8200, 70000, 12};
    std::vector<std::vector<paradox::Cell>> rows;
    for (size_t n : sizes) rows.push_back({int32_t(n), paradox::Blob{PatternBytes(n)}});
    paradox::WriteTable(dir.path(), "blobs", {{"N", Type::Long}, {"Data", Type::Blob}}, rows);
    auto t = PxOldTableReader().Open(dir.path() + "/", "BLOBS");
    ASSERT_EQ(t->RowCount(), static_cast<int>(sizes.size()));
    for (int r = 0; r < t->RowCount(); ++r) {
        std::string expected = PatternBytes(sizes[r]);
        EXPECT_EQ(t->AsBlob(r, "data"), OldBlob(expected.begin(), expected.end())) << sizes[r];
    }
}

TEST_F(PxReaderTest, FindsFilesWhateverTheirCaseAndNeverWritesThem) {
    WriteTests("astrar30");
    // Leaves the two files with different case in both base name and extension, while Open gets a
    // third spelling. The 45-byte blob below proves that the .mb was found too, since a table
    // without usable blobs would give an empty one.
    std::filesystem::rename(dir.File("astrar30.MB"), dir.File("AstraR30.mb"));
    const std::string db = ReadFileBytes(dir.File("astrar30.DB"));
    const std::string mb = ReadFileBytes(dir.File("AstraR30.mb"));
    std::string warned;
    PxOldTableReader reader([&](const std::string& t) { warned = t; });
    auto t = reader.Open(dir.path() + "/", "ASTRAR30");
    EXPECT_EQ(t->AsBlob(0, "DataFile").size(), 45u);
    EXPECT_EQ(warned, "");
    EXPECT_EQ(ReadFileBytes(dir.File("astrar30.DB")), db);
    EXPECT_EQ(ReadFileBytes(dir.File("AstraR30.mb")), mb);
    EXPECT_THROW(reader.Open(dir.path() + "/", "PERSONS"), OldTableError);
}

// pxlib crashed on a blob file zero-padded to 16 kB: such files must never reach it.
TEST_F(PxReaderTest, MalformedBlobFileReadsAsEmptyBlobsWithAWarning) {
    WriteTests("AstraR30");
    const std::string good = ReadFileBytes(dir.File("AstraR30.MB"));
    // Shows that the undamaged file passes, so the refusals in the loop come from the damage
    // alone.
    EXPECT_TRUE(PxOldTableReader::IsSoundBlobFile(dir.File("AstraR30.MB")));
    std::string padded = good;
    padded.resize(16384, '\0');
    std::string garbage = good;
    garbage[0] = 7;
    const std::vector<std::string> bad{padded, garbage, "", good.substr(0, 2)};
    for (const auto& bytes : bad) {
        WriteFileBytes(dir.File("AstraR30.MB"), bytes);
        EXPECT_FALSE(PxOldTableReader::IsSoundBlobFile(dir.File("AstraR30.MB")));
        std::string warned;
        auto t = PxOldTableReader([&](const std::string& n) { warned = n; }).Open(dir.path() + "/", "AstraR30");
        // The warning carries the table's name, and the table still opens: both rows are there and
        // fields kept in the .DB keep their values.
        EXPECT_EQ(warned, "AstraR30");
        ASSERT_EQ(t->RowCount(), 2);
        EXPECT_TRUE(t->AsBlob(0, "DataFile").empty());
        EXPECT_EQ(t->AsInteger(0, "MaxHeartRate"), 185);
    }
}

// What the file claims against what could be read: a header that contradicts
// itself refuses the table, and the counts show records the reader could not
// reach. The damaged files are of real old databases.
TEST_F(PxReaderTest, TheRecordCountsTellWhatCouldNotBeReadAndABrokenHeaderRefusesTheTable) {
    WriteTests("Sound");
    const std::string sound = ReadFileBytes(dir.File("Sound.DB"));
    const auto withHeaderCount = [&](uint32_t records) {
        std::string bytes = sound;
        // The header keeps its record count in four bytes from offset 6, lowest byte first, so 3
        // is written as 03 00 00 00. The blocks stay untouched and still hold two records.
        for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<char>((records >> (8 * i)) & 0xFF);
        return bytes;
    };
    const std::string damaged = SourceDir() + "/test/fixtures/old-import-damaged/";
    struct Case {
        std::string what;
        std::string bytes;
        std::optional<OldTable::RecordCounts> counts;  // none: the header is refused
        int rows;
    };
    // RecordCounts gives the header's count first, then the count found in the blocks. In the
    // first three cases the readable rows are the smaller of the two: {1, 2} gives 1 and {3, 2}
    // gives 2.
    const Case cases[] = {
        {"sound", sound, OldTable::RecordCounts{2, 2}, 2},
        {"header counts fewer than the blocks hold", withHeaderCount(1), OldTable::RecordCounts{1, 2}, 1},
        {"header counts more than the blocks hold", withHeaderCount(3), OldTable::RecordCounts{3, 2}, 2},
        // Its first block number points past the file's end: nothing there is a record.
        {"first block past the end", ReadFileBytes(damaged + "groups-record-count/GROUPS.DB"),
         OldTable::RecordCounts{2, 1}, 0},
        {"fields wider than the records", ReadFileBytes(damaged + "persons-header-no-persons/persons.DB"),
         std::nullopt, 0},
        {"a field of no known type", ReadFileBytes(damaged + "persons-header-tests-dropped/persons.DB"),
         std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Only the .DB is replaced from case to case. No T.MB is written, so the counts must come
        // out right without a blob file, although the table from WriteTests has a Blob field.
        WriteFileBytes(dir.File("T.DB"), c.bytes);
        try {
            const auto t = PxOldTableReader().Open(dir.path() + "/", "T");
            // A table that should have been refused fails here, because an empty optional equals
            // no RecordCounts. The catch below covers the opposite mistake, an error where counts
            // were expected.
            EXPECT_EQ(t->Counts(), c.counts) << c.what;
            EXPECT_EQ(t->RowCount(), c.rows) << c.what;
        } catch (const OldTableError& e) {
            EXPECT_FALSE(c.counts) << c.what << ": " << e.what();
            EXPECT_EQ(e.kind(), OldTableError::Kind::BadHeader) << c.what;
        }
    }
}

// Damaged table files give a reader error or fewer rows, never a crash.
TEST_F(PxReaderTest, DamagedTableFilesNeverCrash) {
    WriteTests("AstraR30");
    const std::string db = ReadFileBytes(dir.File("AstraR30.DB"));
    const std::string mb = ReadFileBytes(dir.File("AstraR30.MB"));
    // The fixed seed makes the same damage in each run, so a failing round can be repeated.
    std::mt19937 random(19);
    for (int round = 0; round < 60; ++round) {
        std::string dbBytes = db;
        std::string mbBytes = mb;
        // Even rounds damage the .DB, odd rounds the .MB. Both start from fresh copies, so damage
        // does not pile up and the size used as a divisor below is not zero.
        std::string& target = round % 2 ? mbBytes : dbBytes;
        if (round % 3 == 0) {
            // Every third round cuts the file to a random length from 0 up to its full size; the +
            // 1 makes the full size possible. The other rounds overwrite up to eight bytes in
            // place.
            target.resize(random() % (target.size() + 1));
        } else {
            for (int i = 0; i < 8; ++i) target[random() % target.size()] = static_cast<char>(random());
        }
        WriteFileBytes(dir.File("AstraR30.DB"), dbBytes);
        WriteFileBytes(dir.File("AstraR30.MB"), mbBytes);
        try {
            auto t = PxOldTableReader().Open(dir.path() + "/", "AstraR30");
            // Damage may lose rows or shorten blobs, but must not yield more than the two rows and
            // 45 bytes that were written.
            EXPECT_LE(t->RowCount(), 2);
            for (int r = 0; r < t->RowCount(); ++r) EXPECT_LE(t->AsBlob(r, "DataFile").size(), 45u);
        } catch (const OldTableError&) {
        }
    }
}

}  // namespace
