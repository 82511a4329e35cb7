/*
 * Drives the dialog that copies records between the current database `a` and a target database,
 * with SQLite files in a test directory. The dialog's file chooser is a callback that answers from
 * `chosen`, and its message boxes are collected in `ui`. Most tests fill one side, let `FormOnB`
 * open the target through the dialog, run a transfer, and then compare row counts, boxes, dialog
 * result and wait cursor depth. Records for the target must be added before `FormOnB`, because it
 * gives up the fixture's own `b`; afterwards the target is reached through `form->Target()`. The
 * recent files come from the `Settings` singleton when a dialog is built and go back there when it
 * is destroyed.
 */
#include "browser/ui/SyncForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <optional>

#include "base/Paths.h"
#include "browser/SyncFixture.h"
#include "support/RefusedReads.h"
#include "support/ScopedSettings.h"
#include "support/ScriptedUiServices.h"
#include "support/ui/WidgetShots.h"

namespace {

using sync_fixture::Day;
using sync_fixture::RowCounts;

// Expected messages come from the same text table the dialog uses, so the tests do not depend on
// the wording or the language.
std::string T(const char* key) { return TextCtrl::Instance().GetText("SyncForm", key); }

// Each test starts with an empty recent list and no selection, so a dialog from `Form()` has no
// target until the test sets the list or browses.
class SyncFormTest : public sync_fixture::SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        Settings& s = Settings::Instance();
        // `Settings` is one object for the whole process, so what a test leaves in it would reach
        // the next one; TearDown puts both values back.
        oldFiles_ = s.SyncDB;
        oldSelection_ = s.SyncSelection;
        s.SyncDB = {};
        s.SyncSelection = -1;
        std::filesystem::create_directories(Paths::Join(Paths::SettingsRoot(), "Tesval Test Software"));
    }
    void TearDown() override {
        Settings::Instance().SyncDB = oldFiles_;
        Settings::Instance().SyncSelection = oldSelection_;
    }
    // A dialog over a (the current database) whose file dialog answers `chosen`.
    std::unique_ptr<TSyncForm> Form() {
        // The callback captures `this` and reads `chosen` when it is called, so a test can change
        // the answer between two clicks on the same form. Title and filter are joined with "|" for
        // one comparison.
        return std::make_unique<TSyncForm>(nullptr, ui, *a, [this](const std::string& title, const std::string& filter,
                                                                 const std::string&) {
            titles.push_back(title + "|" + filter);
            return chosen;
        });
    }
    // A dialog whose target is b, reopened by the dialog itself.
    std::unique_ptr<TSyncForm> FormOnB() {
        // The fixture's own connection to the file is released first, so that the dialog's is the
        // one the test works with. From here on `b` is null; a second call in the same test just
        // resets a null pointer.
        b.reset();
        chosen = dir.File("b.s3db");
        auto form = Form();
        form->BrowseButtonClick();
        // An ASSERT macro returns from the function without a value, which does not compile here;
        // therefore EXPECT.
        EXPECT_NE(form->Target(), nullptr);
        return form;
    }
    static std::vector<std::string> Items(const TSyncForm& form) {
        std::vector<std::string> items;
        for (int i = 0; i < form.DBComboBox->count(); ++i) items.push_back(form.DBComboBox->itemText(i).toStdString());
        return items;
    }

    ScopedSettings settings;
    ScriptedUiServices ui;
    // An empty string stands for a cancelled file dialog.
    std::string chosen;
    std::vector<std::string> titles;

private:
    std::array<std::string, 5> oldFiles_;
    int oldSelection_ = -1;
};

TEST_F(SyncFormTest, BrowsingKeepsFiveRecentFilesAndClosingSavesThem) {
    std::vector<std::string> files;
    for (int i = 1; i <= 6; ++i) files.push_back(dir.File("t" + std::to_string(i) + ".s3db"));
    // The empty third slot checks that gaps are closed: five slots give four items, and t4 moves
    // from slot 4 to item 3.
    Settings::Instance().SyncDB = {files[0], files[1], "", files[2], files[3]};
    {
        // The inner scope ends the dialog's life, and that is what writes the list back; the
        // checks of `Settings` and of the file must come after the brace.
        auto form = Form();
        EXPECT_EQ(Items(*form), (std::vector<std::string>{files[0], files[1], files[2], files[3]}));
        EXPECT_EQ(form->DBComboBox->currentIndex(), -1);
        chosen = files[4];
        form->BrowseButtonClick();
        chosen = files[5];
        form->BrowseButtonClick();
        EXPECT_EQ(titles.front(), T("_LoadDatabase") + "|" + T("_DatabaseFiles") + " (*.s3db)");
        // The fifth file fills the list; the sixth pushes out the oldest, t1, from the front.
        EXPECT_EQ(Items(*form), (std::vector<std::string>{files[1], files[2], files[3], files[4], files[5]}));
        form->BrowseButtonClick();  // the same file again
        // The list does not merge duplicates: choosing t6 again drops t2 and leaves t6 in the last
        // two places.
        EXPECT_EQ(Items(*form), (std::vector<std::string>{files[2], files[3], files[4], files[5], files[5]}));
        EXPECT_EQ(form->DBComboBox->currentIndex(), 4);
        ASSERT_NE(form->Target(), nullptr);
        EXPECT_EQ(form->Target()->GetDatabase()->GetPath(), files[5]);
        chosen.clear();
        form->BrowseButtonClick();  // cancelled
        EXPECT_EQ(form->DBComboBox->count(), 5);
        EXPECT_EQ(form->CloseSpeedButton->isEnabled(), true);
    }
    EXPECT_EQ(Settings::Instance().SyncDB, (std::array<std::string, 5>{files[2], files[3], files[4], files[5], files[5]}));
    EXPECT_EQ(Settings::Instance().SyncSelection, 4);
    std::string dirPath;
    ASSERT_GE(Settings::GetSettingsDirectory(dirPath), 0);
    const std::string ini = ReadFileBytes(Paths::Join(dirPath, "Settings.ini"));
    // The keys in the file count from 1 while the selection counts from 0, so DB1 is the first
    // entry, t3, and selection 4 is the fifth.
    EXPECT_NE(ini.find("DB1=" + files[2]), std::string::npos) << ini;
    EXPECT_NE(ini.find("Sync Selection=4"), std::string::npos) << ini;

    // A shorter list leaves the other keys empty; a selection past its end selects nothing.
    Settings::Instance().SyncDB = {files[0], "", "", "", ""};
    // With one file the only valid index is 0, so 3 is out of range. The dialog falls back to -1
    // and stores that on closing.
    Settings::Instance().SyncSelection = 3;
    {
        auto form = Form();
        EXPECT_EQ(form->DBComboBox->currentIndex(), -1);
        EXPECT_EQ(form->Target(), nullptr);
    }
    EXPECT_EQ(Settings::Instance().SyncDB, (std::array<std::string, 5>{files[0], "", "", "", ""}));
    EXPECT_EQ(Settings::Instance().SyncSelection, -1);
}

TEST_F(SyncFormTest, TheSelectedRecentFileIsOpenedAtTheStart) {
    Settings::Instance().SyncDB = {dir.File("t1.s3db"), dir.File("b.s3db"), "", "", ""};
    Settings::Instance().SyncSelection = 1;
    // The dialog opens b.s3db by itself while it is being built, so the fixture's connection has
    // to go before `Form()`.
    b.reset();
    auto form = Form();
    ASSERT_NE(form->Target(), nullptr);
    EXPECT_EQ(form->Target()->GetDatabase()->GetPath(), dir.File("b.s3db"));
    // The handler is called with the index directly; it switches the target to that entry, which
    // closes the loop from list to database.
    form->DBComboBoxChange(0);
    EXPECT_EQ(form->Target()->GetDatabase()->GetPath(), dir.File("t1.s3db"));
}

// Three kinds of failure that differ in what becomes of the old target: a missing directory leaves
// it open with its tree, while a path that exists but cannot be used as a database leaves no
// target and an empty tree.
TEST_F(SyncFormTest, ATargetThatCannotBeOpenedShowsWhy) {
    auto form = FormOnB();
    CIxoBDataManager* before = form->Target();
    EXPECT_FALSE(form->OpenTargetDatabase(dir.File("missing/x.s3db")));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{T("_ErrorLoadNoDir")});
    EXPECT_EQ(form->Target(), before);
    EXPECT_GT(form->DBTreeView->topLevelItemCount(), 0);

    std::filesystem::create_directory(dir.File("folder.s3db"));
    EXPECT_FALSE(form->OpenTargetDatabase(dir.File("folder.s3db")));
    ASSERT_EQ(ui.Texts().size(), 2u);
    // The reason for a folder comes from below the dialog and may vary by system, so only its
    // presence is checked.
    EXPECT_FALSE(ui.Texts()[1].empty());
    EXPECT_EQ(form->Target(), nullptr);
    EXPECT_EQ(form->DBTreeView->topLevelItemCount(), 0);

    // 4096 bytes without the SQLite header make the library report that the file is not a
    // database. The bytes are compared afterwards because a failed open must not alter a foreign
    // file.
    WriteFileBytes(dir.File("notes.s3db"), std::string(4096, 'x'));
    EXPECT_FALSE(form->OpenTargetDatabase(dir.File("notes.s3db")));
    ASSERT_EQ(ui.Texts().size(), 3u);
    EXPECT_NE(ui.Texts()[2].find("not a database"), std::string::npos) << ui.Texts()[2];
    EXPECT_EQ(form->Target(), nullptr);
    EXPECT_EQ(ReadFileBytes(dir.File("notes.s3db")), std::string(4096, 'x'));
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(SyncFormTest, TheTreeShowsTheTargetSortedByText) {
    CIxoPerson* eva = AddPerson(*b, AddGroup(*b, "Club"), "Lund");
    AddAstrand(*b, eva, sync_fixture::Day(10));
    // Dates are day numbers with the time as a fraction: 0.5 gives 12:00 and, below, 0.25 gives
    // 06:00. The March test is added first, so the expected order differs from the order of
    // insertion.
    CIxoAstrand march = NewTest<CIxoAstrand>(eva, DateTime::EncodeDate(2024, 1, 2) + 0.5);
    ASSERT_TRUE(b->AddAstrandTest(&march, false));
    CIxoTesvalZorqTest zorq(eva);
    zorq.SetCreated(DateTime::EncodeDate(2024, 2, 5) + 0.25);
    ASSERT_NE(b->AddZorqTest(&zorq), nullptr);
    auto form = FormOnB();

    QTreeWidgetItem* root = form->DBTreeView->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), dir.File("b.s3db"));
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "Club");
    EXPECT_EQ(root->child(1)->text(0), "[RecycleBin]");
    QTreeWidgetItem* person = root->child(0)->child(0);
    EXPECT_EQ(person->text(0), "Lund Eva");
    std::vector<std::string> tests;
    for (int i = 0; i < person->childCount(); ++i) tests.push_back(person->child(i)->text(0).toStdString());
    // The blanks matter: the Astrand nodes have two between date and time, the Zorq node one.
    EXPECT_EQ(tests, (std::vector<std::string>{"02.01.2024  12:00:00", "05.02.2024 06:00:00",
                                                "10.03.2024  10:00:00"}));
}

TEST_F(SyncFormTest, ExportCarriesTheCurrentDatabaseAndClosesWithOk) {
    FillWithEveryKind(*a);
    auto form = FormOnB();
    // Clicking the widget also covers the connection from the button to its handler, which a
    // direct call would bypass.
    QTest::mouseClick(form->ExportSpeedButton, Qt::LeftButton);
    // The result of a QDialog starts as Rejected, so Accepted shows that the export itself closed
    // the dialog.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_EQ(form->Target()->GetPersonCount(), 3);
    // The label keeps the last progress text after the transfer has ended.
    EXPECT_EQ(form->InfoLabel->text(), "Group 3 of 3, person 1 of 1");
    EXPECT_FALSE(form->AnimationPanel->isVisible());
}

TEST_F(SyncFormTest, CloseGivesCancel) {
    auto form = FormOnB();
    form->show();
    QTest::mouseClick(form->CloseSpeedButton, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(SyncFormTest, AFailedTransferWritesNothingShowsItsMessageAndClosesWithOk) {
    FillWithEveryKind(*a);
    // The target needs a person of its own: it shows that a failed export keeps what was there,
    // and it gives the import in the second half something to fail on.
    AddPerson(*b, AddGroup(*b, "Own"), "Moe");
    const auto beforeA = RowCounts(Db(*a));
    auto form = FormOnB();
    const auto beforeB = RowCounts(form->Target()->GetDatabase()->GetHandle());
    int persons = 0;
    form->SetTransferHook([&] {
        // The hook runs once per person, so the throw comes when the first person has already been
        // passed. Equal row counts afterwards show that this person was taken back too.
        if (++persons == 2) throw std::runtime_error("injected");
    });
    form->ExportSpeedButtonClick();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{T("_ErrorExporting")});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(RowCounts(form->Target()->GetDatabase()->GetHandle()), beforeB);
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_TRUE(form->ExportSpeedButton->isEnabled());

    // In Synchronize a failing Import skips the Export.
    auto second = FormOnB();
    persons = 0;
    second->SetTransferHook([&] {
        if (++persons == 1) throw std::runtime_error("injected");
    });
    second->SyncSpeedButtonClick();
    // Had the export still run, the hook would have counted the persons of `a` as well and
    // `persons` would be above 1.
    EXPECT_EQ(persons, 1);
    EXPECT_EQ(ui.Texts().back(), T("_ErrorSyncing"));
    EXPECT_EQ(RowCounts(Db(*a)), beforeA);
    EXPECT_EQ(RowCounts(second->Target()->GetDatabase()->GetHandle()), beforeB);
}

// A destination whose file refuses every write (its disk full, the file
// read-only) ends the transfer at the first refusal: one message that names
// the file written and why, nothing of the transfer kept, the dialog closed
// with OK as after any failure. Before, each write showed SQLite's text and
// the transfer went on for as long as there were records.
TEST_F(SyncFormTest, ADestinationThatRefusesWritesEndsTheTransferWithOneMessage) {
    // `exportToTarget` decides the direction and with it which database is filled and which one
    // refuses; `reasonKey` names the text of the data manager that the box must contain.
    struct Case {
        const char* what;
        bool exportToTarget;
        bool readOnly;  // else full: held at the size it has
        const char* reasonKey;
    };
    const Case cases[] = {
        {"export onto a full target", true, false, "_NoSpaceLeft"},
        {"export onto a read-only target", true, true, "_FileReadOnly"},
        {"import into a full current database", false, false, "_NoSpaceLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both connections are closed before their files are removed, and each case starts with
        // new files. The form of the previous round is already gone, as it is local to the loop
        // body.
        a.reset();
        b.reset();
        std::filesystem::remove(dir.File("a.s3db"));
        std::filesystem::remove(dir.File("b.s3db"));
        a = Open("a.s3db");
        b = Open("b.s3db");
        CIxoBDataManager& source = c.exportToTarget ? *a : *b;
        FillWithEveryKind(source);
        // Samples that need pages of their own, so that a file held at its size is full.
        CIxoPerson* person = AddPerson(source, AddGroup(source, "Long"), "Long");
        CIxoAstrand longTest = NewTest<CIxoAstrand>(person, Day(20));
        // Adds 2997 entries, seconds 3 to 2999, to one test.
        for (int second = 3; second < 3000; ++second) longTest.Data.push_back({second, 120, 150, 0, 60});
        ASSERT_TRUE(source.AddAstrandTest(&longTest, false));

        auto form = FormOnB();
        // Taken after `FormOnB`, because the target exists only then. In the import case `source`
        // refers to the object that `FormOnB` destroyed and must not be used from here on.
        CIxoBDataManager& destination = c.exportToTarget ? *form->Target() : *a;
        sqlite3* written = Db(destination);
        const std::string path = destination.GetDatabase()->GetPath();
        const auto before = RowCounts(written);
        const std::string refuse =
            c.readOnly ? "PRAGMA query_only = 1"
                       : "PRAGMA max_page_count = " + std::to_string(QueryInt(written, "PRAGMA page_count"));
        ASSERT_EQ(ExecSql(written, refuse), SQLITE_OK);
        ui.boxes.clear();
        prompts.Clear();

        if (c.exportToTarget)
            form->ExportSpeedButtonClick();
        else
            form->ImportSpeedButtonClick();

        ASSERT_EQ(ui.Texts().size(), 1u);
        const std::string text = ui.Texts()[0];
        // `rfind` with position 0 can match only at the start, so this tests that the box begins
        // with the window's own text.
        EXPECT_EQ(text.rfind(T(c.exportToTarget ? "_ErrorExporting" : "_ErrorImporting"), 0), 0u) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(TextCtrl::Instance().GetText("CIxoBDataManager", c.reasonKey)), std::string::npos)
            << text;
        EXPECT_TRUE(prompts.Texts().empty());
        ExecSql(written, "PRAGMA query_only = 0");
        EXPECT_EQ(RowCounts(written), before);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(ui.waitCursorDepth, 0);
        EXPECT_TRUE(form->ExportSpeedButton->isEnabled());
        EXPECT_TRUE(form->CloseSpeedButton->isEnabled());
    }
}

// A read of the source that fails ends the transfer with one box: the
// window's own text, then that read's failure, naming the file. Nothing of
// the transfer is stored. Before, the box had no reason, the database showed
// one of its own, and the test was stored without its samples.
TEST_F(SyncFormTest, ASourceThatCannotBeReadEndsTheTransferWithOneMessage) {
    FillWithEveryKind(*b);
    const auto before = RowCounts(Db(*a));
    auto form = FormOnB();
    std::optional<ScopedReadRefusal> refusal;
    // The refusal is set up at the first person and not earlier, so that opening the target and
    // filling its tree can still read. The `optional` keeps later calls from setting it up again.
    form->SetTransferHook([&] {
        if (!refusal)
            refusal.emplace(form->Target()->GetDatabase()->GetHandle(), "TesvalR60AstrandTests", "Data");
    });
    prompts.Clear();

    form->ImportSpeedButtonClick();
    // Lifted while the connection is still open. As `refusal` is declared after `form`, an early
    // exit destroys them in the same order.
    refusal.reset();
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{
                  T("_ErrorImporting") + "\n\n" +
                  DatabaseFailureMessage(dir.File("b.s3db"), SQLITE_AUTH,
                                         ScopedReadRefusal::Text("TesvalR60AstrandTests", "Data"))});
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
    EXPECT_EQ(RowCounts(Db(*a)), before);
    // Nonzero means that no transaction is open on `a`; equal row counts alone would not show one
    // left behind.
    EXPECT_NE(sqlite3_get_autocommit(Db(*a)), 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(SyncFormTest, WithoutATargetATransferFailsAtOnce) {
    FillWithEveryKind(*a);
    const auto before = RowCounts(Db(*a));
    auto form = Form();
    ASSERT_EQ(form->Target(), nullptr);
    form->ImportSpeedButtonClick();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{T("_ErrorImporting")});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(RowCounts(Db(*a)), before);
}

// The hook runs inside the transfer and tries each way to start another one, to change the target
// or to close the dialog.
TEST_F(SyncFormTest, ClicksDuringATransferStartNothing) {
    FillWithEveryKind(*a);
    auto form = FormOnB();
    // A child widget counts as visible only while its window is shown, and the hook checks the
    // panel.
    form->show();
    int persons = 0;
    bool buttonsEnabled = false;
    form->SetTransferHook([&] {
        ++persons;
        buttonsEnabled = buttonsEnabled || form->ExportSpeedButton->isEnabled() ||
                         form->CloseSpeedButton->isEnabled() || form->BrowseButton->isEnabled();
        EXPECT_TRUE(form->AnimationPanel->isVisible());
        // A disabled button ignores this click, but the direct calls after it bypass the button,
        // so the handlers themselves have to refuse while a transfer runs.
        QTest::mouseClick(form->ImportSpeedButton, Qt::LeftButton);
        form->ExportSpeedButtonClick();
        form->SyncSpeedButtonClick();
        form->CloseSpeedButtonClick();
        form->reject();
        EXPECT_FALSE(form->OpenTargetDatabase(dir.File("other.s3db")));
    });
    form->ExportSpeedButtonClick();
    // One call per person of `a`; a nested transfer would have raised the count.
    EXPECT_EQ(persons, 3);
    EXPECT_FALSE(buttonsEnabled);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(QueryInt(form->Target()->GetDatabase()->GetHandle(), "SELECT COUNT(*) FROM Persons"), 3);
}

TEST_F(SyncFormTest, CaptionsFitAtNineAndTwelvePoints) {
    CIxoPerson* eva = AddPerson(*b, AddGroup(*b, "Club"), "Lund");
    AddAstrand(*b, eva, Day(10));
    auto form = FormOnB();
    // The streamed text is evaluated only when the check fails, so `front()` is not called on an
    // empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "SyncForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
