#include <gtest/gtest.h>

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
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

}  // namespace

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
    for (const auto& added : CIxoBDataManager::kAddedColumns) {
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
