/*
 * Runs the browser's commands for removing tests and persons, refreshing, changing or
 * synchronizing the database and adding groups and persons, and checks what they leave behind.
 * Commands ask their questions while they run, so answers to prompts, file dialogs and modal
 * dialogs are scripted before each call. Afterwards the tests compare the data manager, tree,
 * container and settings, and in places the database file itself. Several of them run a command
 * twice, first refused or cancelled and then carried out, to show that the first attempt changed
 * nothing.
 */
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "BrowserWindowFixture.h"
#include "base/TextFormat.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/WriteRefusals.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

class BrowserCommands : public BrowserWindowFixture {
protected:
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("MainBrowserForm", key); }

    // Questions and messages pile up over a whole test, so checks use a running count, an index or
    // the latest entry.
    RecordingPrompts prompts;
    // With no answer scripted, the file dialog counts as cancelled.
    ScriptedFileDialogs files;
    // Each step handles one modal dialog, in the order they appear, and shown lists the names of
    // those dialogs.
    ScriptedModalRunner dialogs;
};

TEST_F(BrowserCommands, RemoveTestDeletesTheFirstSelectedTestAfterYes) {
    CIxoAstrand* early = AddAstrand(anna, 9);
    CIxoAstrand* late = AddAstrand(anna, 10);
    // The ids are copied out now because one of these tests is removed below, after which its
    // object must not be read.
    const int earlyId = early->ID, lateId = late->ID;
    browser->RebuildDatabaseTree(-1, anna->ID);
    browser->Container().Add(TestKind::Astrand, early);
    browser->Container().Add(TestKind::Astrand, late);
    ASSERT_EQ(ListTexts(0).size(), 2u);

    browser->RemoveSelectedTest();  // no row selected
    EXPECT_TRUE(prompts.YesNoQuestions().empty());

    SelectRows({0, 1}, 0);
    const CIxoBaseTest* first = browser->FirstSelectedRow()->test;
    // Which test is listed first is asked of the browser and not assumed; the other id follows
    // from it. If row 0 holds the later test, firstId is lateId and otherId is earlyId.
    const int firstId = first->ID, otherId = firstId == earlyId ? lateId : earlyId;
    prompts.ScriptYesNo({false});
    browser->RemoveSelectedTest();
    EXPECT_EQ(GetDataManager()->GetAstrandTests(anna).size(), 2u);

    // Selected in the reverse order this time. The test removed must still be firstId, so the
    // place in the list decides and not the order of selection.
    SelectRows({1, 0}, 0);
    prompts.ScriptYesNo({true});
    browser->RemoveSelectedTest();
    // One question for each call with a selection: the No and the Yes. The call without a selected
    // row asked nothing.
    ASSERT_EQ(prompts.YesNoQuestions().size(), 2u);
    EXPECT_EQ(prompts.YesNoQuestions()[1].text, Text("_SelTestRemove"));
    EXPECT_EQ(GetDataManager()->FindTest(TestKind::Astrand, anna->ID, firstId), nullptr);
    EXPECT_NE(GetDataManager()->FindTest(TestKind::Astrand, anna->ID, otherId), nullptr);
    // Removing a test also takes its entry out of the container, while the entry of the other test
    // stays.
    ASSERT_EQ(browser->Container().Entries().size(), 1u);
    EXPECT_EQ(browser->Container().Entries()[0]->TestID, otherId);
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);
    EXPECT_EQ(ListTexts(0).size(), 1u);
}

TEST_F(BrowserCommands, DeleteInTheListRemovesByView) {
    AddAstrand(anna, 9);
    browser->RebuildDatabaseTree(-1, anna->ID);
    SelectRows({0}, 0);
    prompts.ScriptYesNo({true});
    browser->ContentsDrawTreeKeyDown(Qt::Key_Delete);
    EXPECT_TRUE(GetDataManager()->GetAstrandTests(anna).empty());

    // The container view: nothing.
    Tree().setCurrentItem(Tree().ContainerNode());
    browser->ContentsDrawTreeKeyDown(Qt::Key_Delete);
    // Still the one question from the person's view, so the key press in the container view did
    // not even ask.
    EXPECT_EQ(prompts.YesNoQuestions().size(), 1u);

    // The group view: the row's person goes to the recycle bin.
    Tree().setCurrentItem(GroupNode(runners->ID));
    SelectRows({1});
    // The pointer is read again after the command, so this relies on the person object surviving
    // its move to the recycle bin's group.
    const CIxoPerson* rowPerson = browser->FirstSelectedRow()->person;
    prompts.ScriptYesNo({true});
    browser->ContentsDrawTreeKeyDown(Qt::Key_Delete);
    EXPECT_TRUE(rowPerson->Group->IsRecycleBin());
}

TEST_F(BrowserCommands, RefreshReloadsAndKeepsTheSelectedPerson) {
    CIxoAstrand* test = AddAstrand(anna, 9);
    browser->RebuildDatabaseTree(-1, anna->ID);
    browser->Container().Add(TestKind::Astrand, test);
    // Kept as a number because the refresh loads the data again, and a person pointer from before
    // it should not be relied on.
    const int annaId = anna->ID;
    const int generation = GetDataManager()->LoadGeneration();
    browser->RefreshSpeedButtonClick();
    // The generation tells one load from the next. The test needs it to differ and does not count
    // on a particular step.
    EXPECT_NE(GetDataManager()->LoadGeneration(), generation);
    EXPECT_TRUE(browser->Container().Empty());
    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedPerson()->ID, annaId);
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(BrowserCommands, ChangeDatabaseOpensANewFileOrKeepsThePreviousOne) {
    const std::string previous = DatabaseFile();
    const int runnersId = runners->ID;
    Settings::Instance().SetDatabasePath(previous);
    browser->Container().Add(TestKind::Astrand, AddAstrand(anna, 9));

    browser->ChangeDatabase();  // cancelled
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.titles[0], Text("_LoadDatabase"));
    EXPECT_EQ(files.calls[0].filter, Text("_SQDatabaseFiles") + " (*.s3db)");
    EXPECT_EQ(files.calls[0].defaultSuffix, "s3db");
    EXPECT_EQ(files.directories[0], root_ + "IxoDB30/");
    EXPECT_FALSE(browser->Container().Empty());

    // A file that is not a database: the previous one stays open and loaded.
    const std::string notDatabase = root_ + "notes.s3db";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // browser tries to open the file.
    std::ofstream(notDatabase) << "These are not the tables you are looking for, not at all.";
    files.answers = {notDatabase};
    browser->ChangeDatabase();
    EXPECT_EQ(AttachedPath(), previous);
    EXPECT_EQ(Settings::Instance().GetDatabasePath(), previous);
    EXPECT_NE(GetDataManager()->FindGroupById(runnersId), nullptr);
    ASSERT_FALSE(prompts.Messages().empty());
    // SQLite reports a file with foreign content as "file is not a database"; the check looks for
    // those words inside the longer message.
    EXPECT_NE(prompts.Messages().back().text.find("not a database"), std::string::npos);
    EXPECT_EQ(ui.waitCursorDepth, 0);

    // Nothing exists at this path yet, so choosing it creates a new database there.
    const std::string fresh = root_ + "fresh.s3db";
    files.answers = {fresh};
    browser->ChangeDatabase();
    EXPECT_EQ(AttachedPath(), fresh);
    EXPECT_EQ(Settings::Instance().GetDatabasePath(), fresh);
    EXPECT_NE(SavedSettings().find("fresh.s3db"), std::string::npos);
    EXPECT_TRUE(browser->Container().Empty());
    QTreeWidgetItem* root = Tree().RootNode();
    // A new database shows nothing but its recycle bin, so the groups of the previous file must be
    // gone from the tree.
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(IXODBTreeView::KindOf(root->child(0)), TreeNodeKind::RecycleBin);
    EXPECT_FALSE(GetDataManager()->GetDatabase()->IsTableMissing("TesvalR60RampTests"));
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(BrowserCommands, AnotherProgramsFileIsOnlyChangedWhenTheUserAgrees) {
    const std::string previous = DatabaseFile();
    Settings::Instance().SetDatabasePath(previous);
    const std::string theirs = root_ + "theirs.s3db";
    {
        RawConnection file(theirs);
        ASSERT_EQ(file.Exec("CREATE TABLE Patients (id integer)"), 0);
    }
    const std::string before = ReadFileBytes(theirs);
    // No comes first, because agreeing changes the file and the comparison with its earlier bytes
    // would mean nothing after that.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "yes" : "no");
        const size_t asked = prompts.YesNoQuestions().size();
        prompts.ScriptYesNo({agree});
        files.answers = {theirs};
        browser->ChangeDatabase();
        ASSERT_EQ(prompts.YesNoQuestions().size(), asked + 1);
        EXPECT_EQ(prompts.YesNoQuestions().back().text,
                  FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_ForeignDatabase"), {theirs}));
        // Pressing Enter without reading must not agree to changing a file that belongs to another
        // program.
        EXPECT_FALSE(prompts.YesNoQuestions().back().yesIsDefault);
        EXPECT_EQ(AttachedPath(), agree ? theirs : previous);
        EXPECT_EQ(Settings::Instance().GetDatabasePath(), agree ? theirs : previous);
        if (!agree) {
            EXPECT_EQ(ReadFileBytes(theirs), before);
        }
        EXPECT_EQ(ui.waitCursorDepth, 0);
    }
    // After the Yes the attached file has the program's own table beside the foreign one it
    // started with.
    EXPECT_FALSE(GetDataManager()->GetDatabase()->IsTableMissing("Persons"));
}

TEST_F(BrowserCommands, WhenNeitherFileOpensTheFailureEndsTheProgram) {
    const std::string previous = DatabaseFile();
    const std::string notDatabase = root_ + "notes.s3db";
    // The previous file is overwritten as well, so going back to it after the chosen file fails
    // cannot succeed either.
    for (const std::string& file : {previous, notDatabase})
        std::ofstream(file, std::ios::trunc) << "These are not the tables you are looking for, not at all.";
    files.answers = {notDatabase};
    EXPECT_THROW(browser->ChangeDatabase(), std::runtime_error);
    EXPECT_EQ(ui.waitCursorDepth, 0);
    ASSERT_FALSE(ui.boxes.empty());
    const std::string shown = ui.boxes.back().text;
    EXPECT_NE(shown.find("\n\n" + Text("_FilePermissions") + "\n\n" + Text("_ApplicationTerminates")),
              std::string::npos);
    // The setting keeps naming the previous file even though neither could be opened.
    EXPECT_EQ(Settings::Instance().GetDatabasePath(), previous);
    AttachFreshDatabase();  // the window closes over a database again
}

TEST_F(BrowserCommands, SynchronizeStopsTheChangePollWhileItsWindowIsOpen) {
    QTimer& poll = form->TriggerTimer();
    poll.start(5000);
    bool pollStoppedMeanwhile = false;
    // Looks at the timer while the synchronize window counts as open; after the call it is running
    // again, and the pause could no longer be seen.
    onOpen = [&](AppWindow window, WindowContext&) {
        if (window == AppWindow::SyncDatabases) pollStoppedMeanwhile = !poll.isActive();
    };
    // This is the result the opened window reports. Rejected must leave the loaded data alone,
    // while Accepted further down must lead to a new load.
    windowResult = QDialog::Rejected;
    const int generation = GetDataManager()->LoadGeneration();
    browser->SynchronizeDatabases();
    EXPECT_EQ(OpenedKinds().back(), AppWindow::SyncDatabases);
    EXPECT_TRUE(pollStoppedMeanwhile);
    EXPECT_TRUE(poll.isActive());
    EXPECT_EQ(GetDataManager()->LoadGeneration(), generation);

    windowResult = QDialog::Accepted;
    browser->SynchronizeDatabases();
    EXPECT_NE(GetDataManager()->LoadGeneration(), generation);
    EXPECT_TRUE(poll.isActive());
}

TEST_F(BrowserCommands, MenuItemsReachTheirCommands) {
    browser->RebuildDatabaseTree(runners->ID, -1);
    SelectRows({0});
    // The step has to be queued before the menu item is triggered, since the dialog runs inside
    // that call.
    dialogs.steps.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("FirstNameEdit")->setText("Ola");
        d.findChild<QLineEdit*>("LastNameEdit")->setText("Ahl");
        d.accept();
    });
    browser->PopupMenu("GroupPopupMenu")->findChild<QAction*>("AddPersonItem")->trigger();
    ASSERT_EQ(dialogs.shown, std::vector<std::string>{"EditPersonForm"});
    // The group starts with two members, so the person added makes three.
    EXPECT_EQ(runners->Members.size(), 3u);
    EXPECT_EQ(runners->Members.back().LastName, "Ahl");

    browser->PopupMenu("DBOptionsPopupMenu")->findChild<QAction*>("DatabasePopupImportItem")->trigger();
    EXPECT_EQ(OpenedKinds().back(), AppWindow::OldDatabaseImport);
    for (const char* hidden : {"BrowseDBSpeedButton", "SyncSpeedButton", "RefreshSpeedButton", "ConvertSpeedButton"})
        EXPECT_FALSE(browser->findChild<QWidget*>(hidden)->isVisible()) << hidden;
}

// A file read-only when the program opened it (here by the immutable flag, which binds root too):
// Add Group and Add Person are refused, naming the cause the start names; once the flag is gone each
// is stored once, without a restart.
TEST_F(BrowserCommands, AddGroupAndAddPersonAreStoredOnceAFileReadOnlyAtTheStartCanBeWritten) {
    // The group is looked up by id from here on, because attaching the database again loads the
    // data anew.
    const int runnersId = runners->ID;
    ScopedImmutable immutable(DatabaseFile());
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    // The file is opened again while the flag is set, so this connection is read-only from its
    // beginning, as it would be at a start of the program.
    GetDataManager()->SetDatabase(OpenSameFile());
    ASSERT_TRUE(GetDataManager()->GetDatabase()->IsReadOnly());
    browser->RebuildDatabaseTree(-1, -1);
    const std::string readOnly = TextCtrl::Instance().GetText("CIxoBDataManager", "_NoWritePermission");
    // Counts the messages that name both the cause and the file; each match adds 1. The sum covers
    // the whole test, so an unchanged 2 after the second round means that no new refusal was
    // shown.
    const auto refusalsSaid = [&] {
        int said = 0;
        for (const auto& message : prompts.Messages())
            said += message.text.find(readOnly) != std::string::npos &&
                    message.text.find(DatabaseFile()) != std::string::npos;
        return said;
    };
    // Adds a group and then a person through the menus. The node of Runners is selected in
    // between, because the person goes into the group selected in the tree.
    const auto addGroupAndPerson = [&] {
        dialogs.steps.push_back([](QDialog& d) {
            d.findChild<QLineEdit*>("NameEdit")->setText("Lab A");
            d.accept();
        });
        browser->PopupMenu("DatabasePopupMenu")->findChild<QAction*>("AddGroupItem")->trigger();
        Tree().setCurrentItem(GroupNode(runnersId));
        dialogs.steps.push_back([](QDialog& d) {
            d.findChild<QLineEdit*>("FirstNameEdit")->setText("Ola");
            d.findChild<QLineEdit*>("LastNameEdit")->setText("Ahl");
            d.accept();
        });
        browser->PopupMenu("IXODBTreePopup")->findChild<QAction*>("DBTreePopupAddPersonItem")->trigger();
    };
    // Asks the database directly, so a group or person that exists in memory but was not stored is
    // not counted.
    const auto inFile = [&](const std::string& sql) {
        return QueryInt(GetDataManager()->GetDatabase()->GetHandle(), sql);
    };
    const std::string groupsNamedLabA = "SELECT COUNT(*) FROM Groups WHERE Name = 'Lab A'";
    const std::string ahlInRunners =
        "SELECT COUNT(*) FROM Persons WHERE LastName = 'Ahl' AND GroupID = " + std::to_string(runnersId);

    addGroupAndPerson();
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"EditGroupForm", "EditPersonForm"}));
    EXPECT_EQ(refusalsSaid(), 2);
    EXPECT_EQ(inFile(groupsNamedLabA), 0);
    EXPECT_EQ(inFile(ahlInRunners), 0);
    EXPECT_EQ(Tree().RootNode()->childCount(), 2) << "Runners and the recycle bin";

    // An empty string means the flag was removed. The database is not attached again after this,
    // so the second round has to regain write access by itself.
    ASSERT_EQ(immutable.Clear(), "");
    addGroupAndPerson();
    EXPECT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(refusalsSaid(), 2);
    EXPECT_EQ(inFile(groupsNamedLabA), 1);
    EXPECT_EQ(inFile(ahlInRunners), 1);
    // Runners, the recycle bin and one Lab A. A group left in the tree by the refused attempt
    // would make it 4.
    EXPECT_EQ(Tree().RootNode()->childCount(), 3);
    // The two original members and one Ahl; a person kept in memory from the refused attempt would
    // make it 4.
    EXPECT_EQ(GetDataManager()->FindGroupById(runnersId)->Members.size(), 3u);
}

}  // namespace
