#include "data/DatabaseErrorText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "config/TextCtrl.h"
#include "support/DataManagerFixture.h"

namespace {

using Reason = FileFailureReason;

// SQLite's codes and the system's errno as SQLite reports them, to the reason
// the user is told; an errno left from an earlier call counts only where
// SQLite sets it (I/O and open failures).
TEST(DatabaseErrorText, TheSystemsReasonComesFromTheCodeAndForIoAndOpenFromErrno) {
    struct Case {
        const char* what;
        int code;
        int systemErrno;
        std::optional<Reason> reason;
        bool fileFailure;
    };
    const Case cases[] = {
        {"page limit or full disk", SQLITE_FULL, 0, Reason::NoSpace, true},
        {"full, errno of an older call", SQLITE_FULL, EACCES, Reason::NoSpace, true},
        {"write without space", SQLITE_IOERR_WRITE, ENOSPC, Reason::NoSpace, true},
        {"write over quota", SQLITE_IOERR_WRITE, EDQUOT, Reason::NoSpace, true},
        {"write to a read-only disk", SQLITE_IOERR_WRITE, EROFS, Reason::ReadOnly, true},
        {"write without permission", SQLITE_IOERR_WRITE, EACCES, Reason::NoPermission, true},
        {"sync on a failing disk", SQLITE_IOERR_FSYNC, EIO, Reason::DeviceError, true},
        {"read from a removed disk", SQLITE_IOERR_READ, ENODEV, Reason::Gone, true},
        {"I/O without errno", SQLITE_IOERR_SHORT_READ, 0, Reason::DeviceError, true},
        {"out of memory", SQLITE_IOERR_NOMEM, 0, std::nullopt, false},
        {"read-only file", SQLITE_READONLY, 0, Reason::ReadOnly, true},
        {"read-only folder", SQLITE_READONLY_DIRECTORY, 0, Reason::ReadOnly, true},
        {"file removed under the connection", SQLITE_READONLY_DBMOVED, 0, Reason::Gone, true},
        {"journal in a removed folder", SQLITE_CANTOPEN, ENOENT, Reason::Gone, true},
        {"journal in a folder not ours", SQLITE_CANTOPEN, EACCES, Reason::NoPermission, true},
        {"open, errno unknown", SQLITE_CANTOPEN, 0, std::nullopt, true},
        {"damaged page", SQLITE_CORRUPT, 0, Reason::Damaged, true},
        {"no database", SQLITE_NOTADB, 0, Reason::Damaged, true},
        {"constraint, errno of an older call", SQLITE_CONSTRAINT_PRIMARYKEY, ENOSPC, std::nullopt, false},
        {"missing table", SQLITE_ERROR, EACCES, std::nullopt, false},
        {"another program's lock", SQLITE_BUSY, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileFailureReasonOf(c.code, c.systemErrno), c.reason) << c.what;
        EXPECT_EQ(IsFileFailure(c.code), c.fileFailure) << c.what;
    }
}

// A store that fails on the file names the file, the system's reason and SQLite's words, once.
class StoreFailureMessage : public DataManagerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        DataManagerFixture::SetUp();
    }
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("CIxoBDataManager", key); }
};

TEST_F(StoreFailureMessage, NamesTheFileTheReasonAndSqlitesText) {
    struct Case {
        const char* what;
        std::function<void()> breakFile;
        const char* reasonKey;  // null: SQLite's text only
        const char* sqliteText;
    };
    const Case cases[] = {
        {"a full file", [&] { Exec("PRAGMA max_page_count = " + std::to_string(Int("PRAGMA page_count"))); },
         "_NoSpaceLeft", "database or disk is full"},
        {"a read-only store", [&] { Exec("PRAGMA query_only = 1"); }, "_FileReadOnly",
         "attempt to write a readonly database"},
        {"its folder removed", [&] { std::filesystem::remove_all(dir.path()); }, "_FileGone",
         "attempt to write a readonly database"},
        {"another program's trigger refusing it",
         [&] {
             Exec("CREATE TRIGGER Refuse BEFORE INSERT ON TesvalR60WHOTests "
                  "BEGIN SELECT RAISE(ABORT, 'not here'); END");
         },
         nullptr, "not here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.reset();
        std::filesystem::create_directories(dir.path());
        std::filesystem::remove(Path());
        Open();
        eva = AddPerson(AddGroup("Club"), "Lund");
        ASSERT_NE(eva, nullptr);
        c.breakFile();
        prompts.Clear();

        CIxoWHO test = NewTest<CIxoWHO>(eva, "t");
        test.SetData({{1, 90, 100, 0, 60}, {2, 95, 100, 0, 60}});
        for (int i = 0; i < 200; ++i) test.Data.push_back({3 + i, 95, 100, 0, 60});
        EXPECT_FALSE(m->AddWHOTest(&test, true));
        ASSERT_EQ(prompts.Texts().size(), 1u);
        const std::string text = prompts.Texts()[0];
        EXPECT_NE(text.find(Path()), std::string::npos) << text;
        EXPECT_NE(text.find(c.sqliteText), std::string::npos) << text;
        for (const char* key : {"_NoSpaceLeft", "_FileReadOnly", "_FileGone"})
            EXPECT_EQ(text.find(T(key)) != std::string::npos, c.reasonKey && std::string(c.reasonKey) == key)
                << key << ": " << text;
    }
}

}  // namespace
