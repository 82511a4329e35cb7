/*
 * Checks how a failed SQLite call on the database file turns into the reason a user reads. The
 * first two tests feed the mapping functions tables of codes, errno values and access answers, so
 * faults such as a removed disk need no real disk. The fixtures after them break a real store and
 * read the message that the recorded prompts hold. Those tests clear the prompts just before the
 * failing store, so that a count of one message proves it was told once. Where the operating
 * system has to refuse the write and will not play along, the test is skipped instead of failed.
 */
#include "data/DatabaseErrorText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "support/ChildProcess.h"
#include "support/DataManagerFixture.h"
#include "support/WriteRefusals.h"

namespace {

using Reason = FileFailureReason;

// SQLite's codes, the system's errno as SQLite reports it and what access(W_OK)
// answers for the file and its folder, to the reason the user is told. An
// errno left from an earlier call counts only where SQLite sets it (I/O and
// open failures); the file and its folder are asked where SQLite has no errno,
// or ENOENT for a file that is there.
TEST(DatabaseErrorText, TheSystemsReasonComesFromTheCodeTheErrnoAndTheFilesAccess) {
    // One row is one failure as the mapping sees it: what SQLite reports, and what the system
    // would answer if asked about the file and its folder.
    struct Case {
        const char* what;
        int code;
        int systemErrno;
        // What the access callback answers for the file: 0 when it can be written, else the errno
        // that says why not. The folder's answer below reads the same way.
        int fileAccess;
        int folderAccess;
        // Empty when no system reason may be named. That is separate from fileFailure:
        // SQLITE_CANTOPEN with 0, 0, 0 is a failure of the file, yet its reason stays empty.
        std::optional<Reason> reason;
        bool fileFailure;
    };
    // The rows fix the precedence of the sources. SQLITE_IOERR_WRITE with ENOSPC gives NoSpace
    // even when both access answers are EROFS, but the same code with errno 0 falls back on those
    // answers and gives ReadOnly. SQLITE_READONLY with a stale ENOSPC and EACCES on the file gives
    // NoPermission, because the errno is passed over for that code.
    const Case cases[] = {
        {"page limit or full disk", SQLITE_FULL, 0, 0, 0, Reason::NoSpace, true},
        {"full, errno of an older call", SQLITE_FULL, EACCES, 0, 0, Reason::NoSpace, true},
        {"write without space", SQLITE_IOERR_WRITE, ENOSPC, 0, 0, Reason::NoSpace, true},
        {"write over quota", SQLITE_IOERR_WRITE, EDQUOT, 0, 0, Reason::NoSpace, true},
        {"write to a read-only disk", SQLITE_IOERR_WRITE, EROFS, 0, 0, Reason::ReadOnly, true},
        {"write without permission", SQLITE_IOERR_WRITE, EACCES, 0, 0, Reason::NoPermission, true},
        {"an errno is not asked again", SQLITE_IOERR_WRITE, ENOSPC, EROFS, EROFS, Reason::NoSpace, true},
        {"sync on a failing disk", SQLITE_IOERR_FSYNC, EIO, 0, 0, Reason::DeviceError, true},
        {"read from a removed disk", SQLITE_IOERR_READ, ENODEV, 0, 0, Reason::Gone, true},
        {"I/O without errno on a sound file", SQLITE_IOERR_SHORT_READ, 0, 0, 0, Reason::DeviceError, true},
        {"write without errno to an immutable file", SQLITE_IOERR_WRITE, 0, EPERM, 0, Reason::NoPermission,
         true},
        {"write without errno, file not ours", SQLITE_IOERR_WRITE, 0, EACCES, 0, Reason::NoPermission, true},
        {"write without errno on a read-only mount", SQLITE_IOERR_WRITE, 0, EROFS, EROFS, Reason::ReadOnly,
         true},
        {"write without errno, file removed", SQLITE_IOERR_WRITE, 0, ENOENT, 0, Reason::Gone, true},
        {"out of memory", SQLITE_IOERR_NOMEM, 0, EROFS, EROFS, std::nullopt, false},
        {"read-only connection on a writable file", SQLITE_READONLY, 0, 0, 0, Reason::ReadOnly, true},
        {"read-only, file not ours", SQLITE_READONLY, 0, EACCES, 0, Reason::NoPermission, true},
        {"read-only, immutable file", SQLITE_READONLY, 0, EPERM, 0, Reason::NoPermission, true},
        {"read-only, errno of an older call", SQLITE_READONLY, ENOSPC, EACCES, 0, Reason::NoPermission, true},
        {"read-only mount", SQLITE_READONLY, 0, EROFS, EROFS, Reason::ReadOnly, true},
        {"read-only, file removed", SQLITE_READONLY, 0, ENOENT, 0, Reason::Gone, true},
        {"read-only folder", SQLITE_READONLY_DIRECTORY, 0, 0, 0, Reason::ReadOnly, true},
        {"read-only folder not ours", SQLITE_READONLY_DIRECTORY, 0, 0, EACCES, Reason::NoPermission, true},
        {"file removed under the connection", SQLITE_READONLY_DBMOVED, 0, 0, 0, Reason::Gone, true},
        {"file moved, its place not ours", SQLITE_READONLY_DBMOVED, 0, EACCES, EACCES, Reason::Gone, true},
        {"journal in a removed folder", SQLITE_CANTOPEN, ENOENT, ENOENT, ENOENT, Reason::Gone, true},
        {"journal beside a removed file", SQLITE_CANTOPEN, ENOENT, ENOENT, 0, Reason::Gone, true},
        {"journal on a read-only mount", SQLITE_CANTOPEN, ENOENT, EROFS, EROFS, Reason::ReadOnly, true},
        {"journal in an immutable folder", SQLITE_CANTOPEN, ENOENT, 0, EPERM, Reason::NoPermission, true},
        {"journal in a folder not ours", SQLITE_CANTOPEN, EACCES, 0, 0, Reason::NoPermission, true},
        {"journal in a folder not ours, retried", SQLITE_CANTOPEN, ENOENT, 0, EACCES, Reason::NoPermission,
         true},
        {"ENOENT with all there and writable", SQLITE_CANTOPEN, ENOENT, 0, 0, std::nullopt, true},
        {"open, errno unknown", SQLITE_CANTOPEN, 0, 0, 0, std::nullopt, true},
        {"open without errno on a read-only mount", SQLITE_CANTOPEN, 0, EROFS, EROFS, Reason::ReadOnly, true},
        {"damaged page", SQLITE_CORRUPT, 0, 0, 0, Reason::Damaged, true},
        {"no database", SQLITE_NOTADB, 0, 0, 0, Reason::Damaged, true},
        {"constraint, errno of an older call", SQLITE_CONSTRAINT_PRIMARYKEY, ENOSPC, 0, 0, std::nullopt,
         false},
        {"missing table", SQLITE_ERROR, EACCES, EROFS, EROFS, std::nullopt, false},
        {"another program's lock", SQLITE_BUSY, 0, EROFS, EROFS, std::nullopt, false},
    };
    // These paths need not exist: the callback compares them as strings and answers from the row.
    // The folder has to be the file's path without its last part and without a trailing slash.
    const std::string file = "/lab/data/ixo.s3db", folder = "/lab/data";
    for (const Case& c : cases) {
        // A path that is neither the file nor its folder fails the test here, but still gets the
        // folder's answer, so the reason is compared as well.
        const WriteAccess access = [&](const std::string& path) {
            if (path == file) return c.fileAccess;
            EXPECT_EQ(path, folder) << c.what;
            return c.folderAccess;
        };
        EXPECT_EQ(FileFailureReasonOf(c.code, c.systemErrno, file, access), c.reason) << c.what;
        // Tested for the same row because the two answers can differ: a code may count as a file
        // failure without having a reason.
        EXPECT_EQ(IsFileFailure(c.code), c.fileFailure) << c.what;
    }
}

// SQLite must undo an interrupted write from the journal beside the file before
// it reads anything; where it cannot, that is told by SQLite's code and the
// journal, never by its words ("disk I/O error" is said of every failed read or
// write), with why the file or its folder takes no writes.
TEST(DatabaseErrorText, AnInterruptedWriteThatCannotBeUndoneIsToldByTheCodeAndTheJournal) {
    // The expected sentences are built from these texts, so they are loaded before the first row
    // is compared.
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    struct Case {
        const char* what;
        int code;
        int systemErrno;
        // Whether a journal file really lies beside the database for this row. The function gets
        // no argument for it, so it has to look on the disk.
        bool journal;
        int fileAccess;
        int folderAccess;
        const char* reasonKey;  // null: not this failure
    };
    // Two codes can mean an undo that failed, SQLITE_IOERR_DELETE and SQLITE_READONLY_ROLLBACK,
    // and both count only with a journal present. The rows with a null key change one of the two
    // conditions: the same code without a journal, or a journal beside another code such as
    // SQLITE_IOERR_READ.
    const Case cases[] = {
        {"journal not removed, folder not ours", SQLITE_IOERR_DELETE, EACCES, true, 0, EACCES,
         "_NoWritePermission"},
        {"journal not removed, immutable folder", SQLITE_IOERR_DELETE, EPERM, true, 0, EPERM,
         "_NoWritePermission"},
        {"journal not removed, read-only mount", SQLITE_IOERR_DELETE, EROFS, true, EROFS, EROFS,
         "_FileReadOnly"},
        {"journal not removed, errno unknown", SQLITE_IOERR_DELETE, 0, true, 0, EACCES, "_NoWritePermission"},
        {"file only read, not ours", SQLITE_READONLY_ROLLBACK, 0, true, EACCES, 0, "_NoWritePermission"},
        {"file only read, errno of an older call", SQLITE_READONLY_ROLLBACK, ENOSPC, true, EACCES, EACCES,
         "_NoWritePermission"},
        {"file only read, read-only mount", SQLITE_READONLY_ROLLBACK, 0, true, EROFS, EROFS, "_FileReadOnly"},
        {"file only read, access finds no cause", SQLITE_READONLY_ROLLBACK, 0, true, 0, 0, "_FileReadOnly"},
        {"no journal beside the file", SQLITE_IOERR_DELETE, EACCES, false, 0, EACCES, nullptr},
        {"no journal beside a file only read", SQLITE_READONLY_ROLLBACK, 0, false, EACCES, 0, nullptr},
        {"another disk I/O error beside a journal", SQLITE_IOERR_READ, EIO, true, 0, 0, nullptr},
        {"another I/O error, folder not ours", SQLITE_IOERR_WRITE, EACCES, true, 0, EACCES, nullptr},
        {"a read-only file beside a journal", SQLITE_READONLY, 0, true, EACCES, 0, nullptr},
    };
    // A real folder is needed for the journal, while the access answers still come from the row.
    // SQLite never opens the file in this test, so empty contents will do.
    TempDir dir;
    const std::string file = dir.File("ixo.s3db");
    WriteFileBytes(file, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets the journal's state itself, since the file of the row before would still
        // be there. Removing a journal that does not exist is no error.
        if (c.journal)
            WriteFileBytes(file + "-journal", "");
        else
            std::filesystem::remove(file + "-journal");
        const WriteAccess access = [&](const std::string& path) {
            if (path == file) return c.fileAccess;
            EXPECT_EQ(path, dir.path());
            return c.folderAccess;
        };
        const std::optional<std::string> reason = InterruptedWriteReason(file, c.code, c.systemErrno, access);
        // A row without a key wants no value at all, which is not the same as an empty text. The
        // continue also keeps the null key away from the text lookup below.
        if (!c.reasonKey) {
            EXPECT_EQ(reason, std::nullopt);
            continue;
        }
        const TextCtrl& texts = TextCtrl::Instance();
        // The whole sentence is compared, with the reason filled into its placeholder, so a right
        // reason in the wrong sentence fails too.
        EXPECT_EQ(reason, FormatText(texts.GetText("CIxoBDataManager", "_InterruptedWriteKept"),
                                     {texts.GetText("CIxoBDataManager", c.reasonKey)}));
    }
}

// A store that fails on the file names the file, the system's reason and SQLite's words, once.
using StoreFailureMessage = DataManagerTextsFixture;

// Every row starts from a new file with one person in it, breaks the store and then tries to add
// one large test through the data manager.
TEST_F(StoreFailureMessage, NamesTheFileTheReasonAndSqlitesText) {
    struct Case {
        const char* what;
        // Runs once the store is open and the person is saved, so that the failure falls on the
        // test's insert and not on the preparation.
        std::function<void()> breakFile;
        const char* reasonKey;  // null: SQLite's text only
        const char* sqliteText;
    };
    // The page limit is set to the pages already in use: a file of 12 pages may not get a 13th,
    // and the insert fails as on a full disk. The read-only store and the removed folder share the
    // same SQLite words, so their different keys show that the reason does not come from the text.
    const Case cases[] = {
        {"a full file", [&] { Exec("PRAGMA max_page_count = " + std::to_string(Int("PRAGMA page_count"))); },
         "_NoSpaceLeft", "database or disk is full"},
        {"a read-only store", [&] { Exec("PRAGMA query_only = 1"); }, "_FileReadOnly",
         "attempt to write a readonly database"},
        {"its folder removed", [&] { std::filesystem::remove_all(dir.path()); }, "_FileGone",
         "attempt to write a readonly database"},
        {"another program's trigger refusing it",
         [&] {
             // RAISE(ABORT) fails the insert with the trigger's own words. Nothing is wrong with
             // the file, so none of the file reasons may appear in the message.
             Exec("CREATE TRIGGER Refuse BEFORE INSERT ON TesvalR60WHOTests "
                  "BEGIN SELECT RAISE(ABORT, 'not here'); END");
         },
         nullptr, "not here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the old manager goes first, then the folder is made again because one
        // row deletes it, then the old file is removed so that a trigger left in it cannot reach
        // the next row.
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
        // Together with the two values above this makes 202, numbered 1 to 202, enough data to
        // need pages that the capped file may not add.
        for (int i = 0; i < 200; ++i) test.Data.push_back({3 + i, 95, 100, 0, 60});
        EXPECT_FALSE(m->AddWHOTest(&test, true));
        // An ASSERT, since the next line takes the first text and would read past the end of an
        // empty list.
        ASSERT_EQ(prompts.Texts().size(), 1u);
        const std::string text = prompts.Texts()[0];
        EXPECT_NE(text.find(Path()), std::string::npos) << text;
        EXPECT_NE(text.find(c.sqliteText), std::string::npos) << text;
        // Each key is checked both ways: the row's own reason must be in the text and the other
        // two must not. For the trigger row the right side is false for all three.
        for (const char* key : {"_NoSpaceLeft", "_FileReadOnly", "_FileGone"})
            EXPECT_EQ(text.find(T(key)) != std::string::npos, c.reasonKey && std::string(c.reasonKey) == key)
                << key << ": " << text;
    }
}

// Adds a store of a fixed size and two ways to read its outcome, for the tests in which the
// operating system refuses the write.
class RefusedStoreMessage : public StoreFailureMessage {
protected:
    // The key of the reason the message names, "" for none.
    static std::string NamedReason(const std::string& text) {
        // The first key in this order whose text occurs is returned, so a message holding two
        // reasons would be known by the earlier one.
        for (const char* key : {"_NoSpaceLeft", "_FileReadOnly", "_NoWritePermission", "_FileGone",
                                "_DiskError", "_FileDamaged"})
            if (text.find(T(key)) != std::string::npos) return key;
        return "";
    }
    // A store whose journal and row take the disk's pages, not only the cache's.
    bool StoreTest() {
        CIxoWHO test = NewTest<CIxoWHO>(eva, "t");
        for (int i = 0; i < 200; ++i) test.Data.push_back({i, 95, 100, 0, 60});
        return m->AddWHOTest(&test, true);
    }
    // Counts in the table itself, so that a store which reports failure but leaves a row behind is
    // noticed.
    long long StoredTests() { return Int("SELECT COUNT(*) FROM TesvalR60WHOTests"); }
};

// The immutable flag refuses root too; SQLite gives no errno for the refused write.
TEST_F(RefusedStoreMessage, AnImmutableFileOrFolderIsNamedReadOnlyOrNoPermission) {
    // Both rounds use the same connection and person. The second can expect a count of 0 after its
    // refused store because the first deletes the test it added.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "immutable folder" : "immutable file");
        prompts.Clear();
        {
            // The inner block limits the flag to the refused store. It has to be lifted before the
            // later store, which is expected to succeed.
            ScopedImmutable immutable(folder ? dir.path() : Path());
            if (!immutable.Refused().empty())
                GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
            EXPECT_FALSE(StoreTest());
        }
        ASSERT_EQ(prompts.Texts().size(), 1u);
        const std::string text = prompts.Texts()[0];
        EXPECT_NE(text.find(Path()), std::string::npos) << text;
        const std::string reason = NamedReason(text);
        // Either reason is accepted, as it depends on what SQLite and the access question report:
        // the table above maps EPERM on the file to no permission, and a bare SQLITE_READONLY to
        // read-only.
        EXPECT_TRUE(reason == "_FileReadOnly" || reason == "_NoWritePermission") << text;
        EXPECT_EQ(StoredTests(), 0);
        // Once the flag is gone the same connection stores again.
        EXPECT_TRUE(StoreTest());
        EXPECT_EQ(StoredTests(), 1);
        ASSERT_TRUE(m->DeleteWHOTest(&m->GetWHOTests(eva).front()));
    }
}

// SQLite cannot create its journal and says ENOENT, though the file and its folder are there.
TEST_F(RefusedStoreMessage, AFolderOnAReadOnlyMountIsNamedReadOnly) {
    prompts.Clear();
    // The mount and the store happen in a child process. Prompts recorded there stay in the
    // child's memory, so they come back joined into one text.
    const ChildOutcome child = RunInChild({}, [&] {
        BindReadOnlyOverItself(dir.path());
        const bool stored = StoreTest();
        // A refused store with one message M comes back as the separator followed by M. A store
        // that went through puts "stored" in front, and the check for a leading separator then
        // fails.
        std::string texts = stored ? "stored" : "";
        for (const std::string& text : prompts.Texts()) texts += "\n----\n" + text;
        return texts;
    });
    // Only a refusal to set up the mount skips the test. Any other end than a normal return fails
    // it and shows the child's text.
    if (child.end == ChildEnd::Refused)
        GTEST_SKIP() << "the system refuses a read-only mount here (" << child.text << ")";
    ASSERT_TRUE(child.Returned()) << child.text;
    const std::string& messages = child.text;
    // rfind with position 0 can match only at the very start. The search from position 1 on the
    // next line then finds any second separator, which would mean a second message.
    EXPECT_EQ(messages.rfind("\n----\n", 0), 0u) << "not stored, and one message: " << messages;
    EXPECT_EQ(messages.find("\n----\n", 1), std::string::npos) << messages;
    EXPECT_NE(messages.find(Path()), std::string::npos) << messages;
    EXPECT_EQ(NamedReason(messages), "_FileReadOnly") << messages;
    EXPECT_EQ(StoredTests(), 0);
}

}  // namespace
