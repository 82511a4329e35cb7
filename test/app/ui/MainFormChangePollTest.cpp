/*
 * Checks how the main window notices changes that another program makes to its database. A second
 * data manager on the same file plays the other program, and the tests call the poll timer's
 * handler themselves instead of waiting for it. The load generation, taken at the end of SetUp,
 * tells how many reloads followed, and the selection is compared before and after them. Further
 * cases hold back the reload with a modal dialog or with an exclusive lock on the file.
 */
#include <QDialog>
#include <QTimer>
#include <chrono>

#include "StartedMainFormFixture.h"
#include "data/IxoBDataManager.h"
#include "support/SqliteTestFile.h"

namespace {

// A window started on a database of an earlier run, with a group "Runners"
// holding Svensson Anna, and another program's manager on the same file.
class MainFormChangePoll : public MainFormStartup {
protected:
    // The earlier run's manager opens the database first, so the window starts on a file that
    // already exists. Group and person are added through the window's own manager, and the
    // generation is read last, so Reloads() begins at 0 in each test.
    void SetUp() override {
        MainFormStartup::SetUp();
        WriteSettings("[Settings]\n");
        CIxoBDataManager earlierRun(OpenDatabase());
        ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
        CIxoGroup group;
        group.Name = "Runners";
        groupId_ = GetDataManager()->AddGroup(group)->ID;
        CIxoPerson person(GetDataManager()->FindGroupById(groupId_));
        person.LastName = "Svensson";
        person.FirstName = "Anna";
        personId_ = GetDataManager()->AddPerson(person)->ID;
        generation_ = GetDataManager()->LoadGeneration();
    }

    std::unique_ptr<CIxoDatabase_BDE> OpenDatabase() {
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(root_ + "IxoDB30/ixo.s3db");
        return database;
    }
    // Created on first use, so a test that never calls it has no second connection. Pointers
    // belong to the manager that returned them: what passes between the two managers is the ID.
    CIxoBDataManager& Other() {
        if (!other_) other_ = std::make_unique<CIxoBDataManager>(OpenDatabase());
        return *other_;
    }
    void AddTestInOther() {
        CIxoAstrand test(Other().FindPersonById(personId_));
        test.Workload = 900;
        ASSERT_TRUE(Other().AddAstrandTest(&test, true));
    }
    // Loads since SetUp, including one that could not read the file: with a generation of 1 at
    // SetUp and 3 now, the answer is 2.
    int Reloads() const { return GetDataManager()->LoadGeneration() - generation_; }

    int groupId_ = -1;
    int personId_ = -1;
    int generation_ = 0;
    std::unique_ptr<CIxoBDataManager> other_;
};

}  // namespace

TEST_F(MainFormChangePoll, NothingHappensWhileNobodyElseWrites) {
    // A group ID of -1 with a person ID selects the person; a group ID with -1 for the person
    // selects the group alone.
    form->Browser()->RebuildDatabaseTree(-1, personId_);
    CIxoPerson* before = form->SelectedPerson();
    for (int i = 0; i < 3; ++i) form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 0);
    EXPECT_EQ(form->SelectedPerson(), before);
}

TEST_F(MainFormChangePoll, ATestAddedElsewhereReloadsAndKeepsThePersonSelected) {
    form->Browser()->RebuildDatabaseTree(-1, personId_);
    AddTestInOther();
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 1);
    ASSERT_NE(form->SelectedPerson(), nullptr);
    // Compared by ID and not by pointer, because a reload may have replaced the objects.
    EXPECT_EQ(form->SelectedPerson()->ID, personId_);
    EXPECT_EQ(form->SelectedGroup()->ID, groupId_);
    EXPECT_EQ(form->SelectedPersonText(), "Svensson Anna");
    EXPECT_EQ(form->SelectedGroupText(), "Runners");
    EXPECT_EQ(GetDataManager()->GetAstrandTests(form->SelectedPerson()).size(), 1u);
    // The second tick must find nothing new: one foreign change costs exactly one reload.
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 1);
}

TEST_F(MainFormChangePoll, ASelectedPersonDeletedElsewhereLeavesNoSelection) {
    form->Browser()->RebuildDatabaseTree(-1, personId_);
    ASSERT_TRUE(Other().RemovePerson(Other().FindPersonById(personId_)));
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 1);
    EXPECT_EQ(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedGroup(), nullptr);
    EXPECT_EQ(form->SelectedPersonText(), " - - - ");
    EXPECT_EQ(form->SelectedGroupText(), " - - - ");
    EXPECT_FALSE(form->StatusPanelState().personSelected);
}

TEST_F(MainFormChangePoll, ASelectedGroupStaysSelected) {
    form->Browser()->RebuildDatabaseTree(groupId_, -1);
    CIxoPerson newcomer(Other().FindGroupById(groupId_));
    newcomer.LastName = "Berg";
    ASSERT_NE(Other().AddPerson(newcomer), nullptr);
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 1);
    ASSERT_NE(form->SelectedGroup(), nullptr);
    EXPECT_EQ(form->SelectedGroup()->ID, groupId_);
    // Anna from SetUp and Berg, so the group shown is the one loaded after the change.
    EXPECT_EQ(form->SelectedGroup()->Members.size(), 2u);
    EXPECT_EQ(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedGroupText(), "Runners");
    EXPECT_EQ(form->SelectedPersonText(), " - - - ");
}

TEST_F(MainFormChangePoll, NoReloadUnderAModalDialogTheFirstTickAfterItPicksTheChangeUp) {
    form->Browser()->RebuildDatabaseTree(-1, personId_);
    CIxoPerson* held = form->SelectedPerson();
    AddTestInOther();
    QDialog dialog(form.get());
    // Starts at -1, a value Reloads() does not give here, so the check below also fails if the
    // callback never ran.
    int reloadsWhileOpen = -1;
    CIxoPerson* personWhileOpen = nullptr;
    // A zero timer fires once exec() runs its event loop, so the tick happens while the dialog is
    // really open; accept() then lets exec() return.
    QTimer::singleShot(0, &dialog, [&] {
        form->TriggerTimerTimer();
        reloadsWhileOpen = Reloads();
        personWhileOpen = form->SelectedPerson();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(reloadsWhileOpen, 0);
    EXPECT_EQ(personWhileOpen, held);
    // The tick under the dialog must not have marked the change as seen, or this one would find
    // nothing to load.
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 1);
    EXPECT_EQ(form->SelectedPerson()->ID, personId_);
}

// A hang guard: another program importing a large set holds the file's exclusive lock for long, and
// a tick waiting the busy limit for it would freeze the window that long.
TEST_F(MainFormChangePoll, ATickUnderAnotherProgramsLockReturnsAtOnceAndTheFirstAfterItReloads) {
    auto& database = static_cast<CIxoDatabase_BDE&>(*GetDataManager()->GetDatabase());
    // A long limit makes waiting visible: a tick that sat it out would miss the two-second bound
    // below.
    database.SetBusyLimit(20000);
    form->Browser()->RebuildDatabaseTree(-1, personId_);
    sqlite3* importer = Other().GetDatabase()->GetHandle();
    ASSERT_EQ(ExecSql(importer, "BEGIN EXCLUSIVE"), SQLITE_OK);
    // Written through the connection that holds the lock, so the test belongs to the open
    // transaction and the window can see it only after COMMIT.
    AddTestInOther();

    const auto start = std::chrono::steady_clock::now();
    form->TriggerTimerTimer();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(Reloads(), 0);
    // However the tick avoids waiting, the limit for the window's other database work must be the
    // same afterwards.
    EXPECT_EQ(database.BusyLimit(), 20000);

    ASSERT_EQ(ExecSql(importer, "COMMIT"), SQLITE_OK);
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 1);
    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(GetDataManager()->GetAstrandTests(form->SelectedPerson()).size(), 1u);
}

// A reload (a Refresh, or one after another program's change) while another
// program holds the file past the wait reads nothing: the first tick that can
// read the file loads it again, though nobody changed it.
TEST_F(MainFormChangePoll, AReloadTheLockStoppedIsDoneAgainAtTheFirstTickThatReadsTheFile) {
    auto& database = static_cast<CIxoDatabase_BDE&>(*GetDataManager()->GetDatabase());
    // A short limit lets the reload give up quickly while the lock is held.
    database.SetBusyLimit(50);
    sqlite3* importer = Other().GetDatabase()->GetHandle();
    ASSERT_EQ(ExecSql(importer, "BEGIN EXCLUSIVE"), SQLITE_OK);
    form->ReloadDatabase();
    ASSERT_TRUE(GetDataManager()->LoadIncomplete());
    for (int i = 0; i < 2; ++i) form->TriggerTimerTimer();
    // The one counted is the reload that failed; the ticks under the lock add none.
    EXPECT_EQ(Reloads(), 1) << "no reload while the file cannot be read";

    // ROLLBACK leaves the file's contents as they were, so only the incomplete load can cause the
    // reload that follows.
    ASSERT_EQ(ExecSql(importer, "ROLLBACK"), SQLITE_OK);
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 2);
    EXPECT_FALSE(GetDataManager()->LoadIncomplete());
    EXPECT_NE(GetDataManager()->FindPersonById(personId_), nullptr);
    form->TriggerTimerTimer();
    EXPECT_EQ(Reloads(), 2);
}
