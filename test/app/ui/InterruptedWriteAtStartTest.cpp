// A write that was interrupted (a crash, a power cut) leaves its journal
// beside the database, and SQLite must undo the change from it before it reads
// anything, which a folder the user may no longer write refuses. The start
// names that cause, not a "disk I/O error", in the box of the user's database
// and in that of the default one, whether the file itself may be written
// (SQLite cannot remove the journal) or only read (SQLite may not undo the
// change); the journal stays as it was. Once the folder and the file may be
// written, the start opens the file without a box and the change is undone.
#include <filesystem>
#include <optional>
#include <string>

#include "StartedMainFormFixture.h"
#include "base/TextFormat.h"
#include "support/ChildProcess.h"
#include "support/InterruptedWrite.h"
#include "support/SqliteTestFile.h"

namespace {

namespace fs = std::filesystem;

class InterruptedWriteAtStart : public MainFormStartup {
protected:
    // The start in a child that took `user` on: how it ended and each box; where it runs, then the
    // groups the file holds, the unfinished write's tables and whether a journal is left beside it.
    std::string StartInChild(const std::optional<ChildUser>& user, const std::string& path) {
        const ChildOutcome child = RunInChild({.user = user}, [&] {
            ui.yesNoAnswers = {false};
            const bool runs = Start() == TTesvalMainForm::StartupOutcome::Run;
            std::string told = runs ? "runs" : "ends";
            for (const ScriptedUiServices::Box& box : ui.boxes)
                told += "\n" + KindName(box.kind) + ": " + box.text;
            if (!runs) return told;
            sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
            return told + "\ngroups: " +
                   QueryText(db,
                             "SELECT group_concat(Name, ', ') FROM (SELECT Name FROM Groups ORDER BY ID)") +
                   "\nunfinished tables: " +
                   std::to_string(
                       QueryInt(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'UnfinishedWrite'")) +
                   (fs::exists(path + "-journal") ? "\na journal is left" : "");
        });
        EXPECT_TRUE(child.Returned()) << child.text;
        return child.text;
    }
    static std::string KindName(ScriptedUiServices::Kind kind) {
        switch (kind) {
            case ScriptedUiServices::Kind::YesNo: return "question";
            case ScriptedUiServices::Kind::Error: return "error";
            default: return "another box";
        }
    }
};

TEST_F(InterruptedWriteAtStart, ItsCauseIsNamedInBothBoxesAndItIsUndoneOnceTheFolderMayBeWritten) {
    const std::optional<ChildUser> user = UnprivilegedUser();
    FolderForChild reachableProgram(programDir_.path(), false);
    FolderForChild reachableSettings(settingsDir_.path(), true);
    const std::string defaultPath = root_ + "IxoDB30/ixo.s3db";
    const std::string reason = FormatText(Text("CIxoBDataManager", "_InterruptedWriteKept"),
                                          {Text("CIxoBDataManager", "_NoWritePermission")});
    for (const bool usersOwn : {true, false})
        for (const fs::perms fileMode : {fs::perms(0644), fs::perms(0444)}) {
            const std::string path = usersOwn ? root_ + "Lab/ixo.s3db" : defaultPath;
            SCOPED_TRACE(path +
                         (fileMode == fs::perms(0644) ? ", the file writable" : ", the file read-only"));
            fs::remove_all(root_);
            WriteSettings("[Database]\nOptional Path=" + path + "\n");
            fs::create_directories(fs::path(path).parent_path());
            {
                StderrPrompts quiet;
                CIxoBDataManager earlier(OpenDatabase(path, quiet));
                CIxoGroup group;
                group.SetName("Lab A");
                ASSERT_NE(earlier.AddGroup(group), nullptr);
            }
            if (user) GiveTo(root_, *user);
            ASSERT_EQ(LeaveInterruptedWrite(path, "UPDATE Groups SET Name = 'Changed'", {.user = user}), "");
            const std::string journal = ReadFileBytes(path + "-journal");
            fs::permissions(path, fileMode);
            fs::permissions(fs::path(path).parent_path(), fs::perms(0555));

            const std::string box =
                usersOwn ? "question: " + FormatText(Text("TesvalMainForm", "_DatabaseNotValid"),
                                                     {path, reason, defaultPath})
                         : "error: " + FormatText(Text("TesvalMainForm", "_DirectoryNotValid"), {path}) +
                               "\n" + reason;
            EXPECT_EQ(StartInChild(user, path), "ends\n" + box);
            EXPECT_TRUE(ReadFileBytes(path + "-journal") == journal) << "the journal is not as it was";

            fs::permissions(fs::path(path).parent_path(), fs::perms(0755));
            fs::permissions(path, fs::perms(0644));
            EXPECT_EQ(StartInChild(user, path), "runs\ngroups: [RecycleBin], Lab A\nunfinished tables: 0");
        }
}

}  // namespace
