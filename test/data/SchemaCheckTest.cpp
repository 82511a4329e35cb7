#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/OwnSchema.h"
#include "data/SchemaCheck.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

using Verdict = SchemaCheck::Verdict;

// The verdict on a file that `sql` prepared, read as the program opens it.
SchemaCheck Check(const std::string& sql) {
    TempDir dir;
    const std::string path = dir.File("file.s3db");
    {
        RawConnection file(path);
        EXPECT_EQ(file.Exec(sql), 0) << sql;
    }
    RecordingPrompts prompts;
    auto database = OpenDatabase(path, prompts);
    return CheckSchema(*database);
}

// The CREATE texts of a file's tables and indexes, in the order they were made.
std::vector<std::string> StoredCreateTexts(const std::string& path) {
    RawConnection file(path);
    sqlite3_stmt* rows = nullptr;
    std::vector<std::string> texts;
    EXPECT_EQ(sqlite3_prepare_v2(file.Handle(),
                                 "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1,
                                 &rows, nullptr),
              SQLITE_OK);
    while (sqlite3_step(rows) == SQLITE_ROW)
        texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    sqlite3_finalize(rows);
    return texts;
}

}  // namespace

// The schema check takes a file whose texts equal the listed ones for this
// program's without reading its columns, and builds the schema it compares
// other files with from the same list: both hold only while the list is what
// a new file gets, text for text and in the same order.
TEST(SchemaCheck, ANewFileHoldsTheListedCreateTextsInTheirOrder) {
    TempDir dir;
    const std::string path = dir.File("ixo.s3db");
    RecordingPrompts prompts;
    { CIxoBDataManager manager(OpenDatabase(path, prompts)); }
    std::vector<std::string> listed;
    for (const OwnTable* table : own_schema::kTables) listed.emplace_back(table->create);
    for (const char* index : own_schema::kIndexes) listed.emplace_back(index);
    EXPECT_EQ(StoredCreateTexts(path), listed);
}

TEST(SchemaCheck, TellsOwnEmptyForeignAndIncompleteFilesApart) {
    struct Case {
        const char* sql;
        Verdict verdict;
        const char* table;
        const char* column;
    };
    const Case cases[] = {
        {"", Verdict::Empty, "", ""},
        {"CREATE TABLE Patients (id integer, name text)", Verdict::Foreign, "", ""},
        // Names match without regard to case, as SQLite matches them.
        {"CREATE TABLE persons (ID integer, LastName text, FirstName text, StreetAddress text, PostCode "
         "text, "
         "Town text, Country text, Phone text, EMail text, GroupID integer, Sex text, DateOfBirth double, "
         "Height integer, Weight integer, Created double, AdditionalInfo text)",
         Verdict::Ours, "", ""},
        {"CREATE TABLE Persons (ID integer, Name text)", Verdict::MissingColumn, "Persons", "LastName"},
        // A table of an earlier version lacks only what an upgrade adds.
        {"CREATE TABLE TesvalZorqBouts (ExecuteNumber integer, BrakeWeight double, Duration integer, "
         "FlyWheelLog blob, HeartRateLog blob, TestID integer)",
         Verdict::Ours, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const SchemaCheck check = Check(c.sql);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.table, c.table);
        EXPECT_EQ(check.column, c.column);
    }
}

TEST(SchemaCheck, AFileThisProgramBuiltIsItsOwnAndEachColumnItForgivesIsOneTheUpgradeAdds) {
    TempDir dir;
    const std::string path = dir.File("ixo.s3db");
    RecordingPrompts prompts;
    {
        CIxoBDataManager manager(OpenDatabase(path, prompts));
        EXPECT_EQ(CheckSchema(*manager.GetDatabase()).verdict, Verdict::Ours);
    }
    for (const auto& added : own_schema::kAddedColumns) {
        SCOPED_TRACE(std::string(added.table) + "." + added.column);
        {
            // The file as an earlier version left it: without the column (and the indexes that need it).
            RawConnection file(path);
            for (std::string index;
                 !(index = file.Text(
                       std::string("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '") +
                       added.table + "' AND sql IS NOT NULL"))
                      .empty();)
                ASSERT_EQ(file.Exec("DROP INDEX " + index), 0);
            ASSERT_EQ(file.Exec(std::string("ALTER TABLE ") + added.table + " DROP COLUMN " + added.column),
                      0);
        }
        auto database = OpenDatabase(path, prompts);
        EXPECT_EQ(CheckSchema(*database).verdict, Verdict::Ours);
        CIxoBDataManager manager(std::move(database));  // upgrades the file
        RawConnection file(path);
        EXPECT_EQ(file.Int(std::string("SELECT COUNT(*) FROM pragma_table_info('") + added.table +
                           "') WHERE name = '" + added.column + "'"),
                  1);
    }
}
