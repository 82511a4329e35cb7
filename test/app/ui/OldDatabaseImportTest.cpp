#include <sqlite3.h>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "MainFormFixture.h"
#include "app/ui/OldDatabaseImport.h"
#include "base/TextFormat.h"
#include "browser/ui/DBConvertForm.h"
#include "data/DatabaseErrorText.h"
#include "data/old/ChildOldTableReader.h"
#include "support/FullDiskVfs.h"
#include "support/OldDatabaseFixture.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/SqliteTestFile.h"
#include "support/WriteRefusals.h"
#include "support/ui/ModalSteps.h"
#include "support/ui/WindowSystemInput.h"

namespace {

class OldDatabaseImport : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        AttachFreshDatabase();
        form->TriggerTimer().start();
        std::filesystem::create_directories(oldDir_.File("IxoDB20"));
        old_db::WriteGroups(Old());
        old_db::WritePersons(Old());
        windows.Register(AppWindow::OldDatabaseImport, [this](WindowContext& c) {
            return RunOldDatabaseImport(c, [this](TDBConvertForm& dialog) {
                pollOnWhileOpen = form->TriggerTimer().isActive();
                dialog.DirEdit->setText(QString::fromStdString(dirText));
                dialog.OtherCheckBox->setChecked(withTests);
                if (onDialog) onDialog(dialog);
                return answer;
            });
        });
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        // The manager outlives the fixture: its database must not tell these prompts.
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }
    std::string Old() const { return oldDir_.File("IxoDB20"); }
    // The groups, persons and tests in the data manager's file.
    static std::vector<long long> Stored() {
        sqlite3* file = GetDataManager()->GetDatabase()->GetHandle();
        return {QueryInt(file, "SELECT COUNT(*) FROM Groups"), QueryInt(file, "SELECT COUNT(*) FROM Persons"),
                GetDataManager()->CountAllTests()};
    }
    std::vector<std::string> GroupNames() const {
        std::vector<std::string> names;
        for (CIxoGroup* g = GetDataManager()->FirstGroup(); g; g = GetDataManager()->NextGroup())
            names.push_back(g->Name);
        return names;
    }

    // The database's own messages, such as a refused write.
    RecordingPrompts prompts;
    TempDir oldDir_;
    std::string dirText = Old() + "/GROUPS.DB";
    int answer = QDialog::Accepted;
    bool withTests = false;
    bool pollOnWhileOpen = true;
    // Called with the dialog before it is accepted.
    std::function<void(TDBConvertForm&)> onDialog;
};

// Runs `onHide` when the watched widget is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(std::function<void()> onHide) : onHide_(std::move(onHide)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) onHide_();
        return false;
    }

private:
    std::function<void()> onHide_;
};

TEST_F(OldDatabaseImport, ImportsTheChosenFolderAndReloads) {
    const int generation = GetDataManager()->LoadGeneration();
    form->ImportOldDatabase();
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_NE(GetDataManager()->LoadGeneration(), generation);
    const auto names = GroupNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Runners"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Swimmers"), names.end());
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_EQ(sqlite3_get_autocommit(GetDataManager()->GetDatabase()->GetHandle()), 1);
}

// The dialog's own exec() ends before the import; the progress then shows
// application-modal with no loop of its own. Once it is hidden, a click
// through the window system runs a tool button's command again, and the main
// window's close is accepted.
TEST_F(OldDatabaseImport, AfterTheImportTheMainWindowTakesClicksAndCloses) {
    windows.Register(AppWindow::OldDatabaseImport, [](WindowContext& c) { return RunOldDatabaseImport(c); });
    SelectNewPerson();
    ergometers.answers = true;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    BlockingWatch blocking(*form);
    ModalSteps user;
    user.Then<TDBConvertForm>([&](TDBConvertForm& dialog) {
        dialog.DirEdit->setText(QString::fromStdString(dirText));
        ASSERT_TRUE(ClickReaches(*dialog.ConvertButton));
    });
    form->ImportOldDatabase();
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 4);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});

    EXPECT_GE(blocking.blocked, 2) << "by the dialog, then by the progress";
    EXPECT_EQ(blocking.last, QEvent::WindowUnblocked);
    opened.clear();
    EXPECT_TRUE(ClickReaches(*Button("WHOToolButton")));
    EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::WhoTest});
    EXPECT_TRUE(form->windowHandle()->close());
    EXPECT_EQ(ui.terminations, 1);
}

// From Convert to its end the import keeps its window, and the main window
// stays blocked: Escape and a close request through the window system, at a
// yield while the persons are stored, leave the progress shown. A second
// import asked for meanwhile (every command reaches it through
// ImportOldDatabase) opens nothing and leaves the poll off, so the one import
// stores the old database once.
TEST_F(OldDatabaseImport, WhileItRunsItKeepsItsWindowAndASecondImportDoesNothing) {
    old_db::WriteAstrand(Old());
    withTests = true;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    BlockingWatch blocking(*form);
    const auto before = Stored();
    const QString persons = QString::fromStdString(Text("CBaseIxoDataManager", "_Persons"));
    int dialogs = 0;
    bool scheduled = false, tried = false;
    const auto tryToLeave = [&](TDBConvertForm& dialog) {
        tried = true;
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "after Escape";
        EXPECT_FALSE(dialog.windowHandle()->close());
        EXPECT_TRUE(dialog.isVisible()) << "after the close request";
        EXPECT_EQ(blocking.last, QEvent::WindowBlocked);
        form->ImportOldDatabase();
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(form->TriggerTimer().isActive());
    };
    onDialog = [&](TDBConvertForm& dialog) {
        if (++dialogs > 1) return;
        TDBConvertForm* shown = &dialog;
        QObject::connect(shown->ProgressBar, &QProgressBar::valueChanged, shown, [&, shown, persons] {
            if (scheduled || shown->ProgressLabel->text() != persons) return;
            scheduled = true;
            // Run by the import's next yield.
            QTimer::singleShot(0, shown, [&tryToLeave, shown] { tryToLeave(*shown); });
        });
    };

    form->ImportOldDatabase();
    EXPECT_TRUE(tried);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    EXPECT_EQ(Stored(), (std::vector<long long>{before[0] + 2, before[1] + 3, before[2] + 2}));
    EXPECT_EQ(blocking.last, QEvent::WindowUnblocked);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(OldDatabaseImport, WithTheTestsBoxTickedThePersonsComeWithTheirTests) {
    old_db::WriteAstrand(Old());
    withTests = true;
    form->ImportOldDatabase();
    int persons = 0;
    for (CIxoGroup* g = GetDataManager()->FirstGroup(); g; g = GetDataManager()->NextGroup()) {
        for (CIxoPerson& p : g->Members) {
            ++persons;
            const size_t expected = p.LastName == "Ny" ? 0 : 1;
            EXPECT_EQ(GetDataManager()->GetAstrandTests(&p).size(), expected) << p.LastName;
        }
    }
    EXPECT_EQ(persons, 3);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    EXPECT_TRUE(form->TriggerTimer().isActive());
}

// AstraR30.DB makes pxlib loop for ever; GROUPS and persons beside it are sound.
TEST_F(OldDatabaseImport, ATableThatHangsItsReaderIsNamedAndSkippedWhileTheWindowAndOthersGoOn) {
    std::filesystem::remove_all(Old());
    std::filesystem::create_directories(Old());
    for (const auto& file : std::filesystem::directory_iterator(SourceDir() + "/test/fixtures/paradox-hang"))
        std::filesystem::copy_file(file.path(), Old() + "/" + file.path().filename().string());
    withTests = true;
    // The cap is every table's, the sound ones' too: short enough to wait out,
    // long enough that a loaded machine reads them in time.
    ScopedCurrent<ChildOldTableReader::TimeCap> cap({std::chrono::seconds(5), std::chrono::milliseconds(0)});

    // Another program writes to the database while the old tables are read.
    RawConnection other(GetDataManager()->GetDatabase()->GetPath());
    sqlite3_busy_timeout(other.Handle(), 0);
    int otherWrite = -1;
    QTimer::singleShot(0, [&] {
        otherWrite = other.Exec("CREATE TABLE OtherProgram (x integer); INSERT INTO OtherProgram VALUES (1)");
    });
    int ticks = 0;  // the event loop kept turning
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);

    form->ImportOldDatabase();
    ticker.stop();
    EXPECT_EQ(otherWrite, SQLITE_OK);
    EXPECT_GT(ticks, 2);
    EXPECT_GT(GetDataManager()->GetPersonCount(), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Warning);
    const std::string& text = ui.boxes[0].text;
    EXPECT_EQ(text.rfind(Text("IxoBDataManager", "_ImportCompletedWithProblems"), 0), 0u) << text;
    EXPECT_NE(text.find(FormatText(Text("IxoBDataManager", "_OldTableNotRead"),
                                   {"AstraR30", Text("IxoBDataManager", "_OldTableTimedOut")})),
              std::string::npos)
        << text;
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

// Old databases with one table damaged, as found at users: each import ends
// completed with problems, or refused, and says what it left behind.
TEST_F(OldDatabaseImport, ADamagedTableIsNamedWithEverythingItLeftBehind) {
    using Kind = ScriptedUiServices::Kind;
    const std::string refused = Text("TesvalMainForm", "_OldDBFilesMissing");
    const std::string completed = Text("IxoBDataManager", "_ImportCompletedWithProblems");
    const std::string badPersonsHeader =
        "The table PERSONS could not be read: its header is damaged, so none of its rows can be trusted.";
    const std::string storedOneGroup = FormatText(Text("TesvalMainForm", "_ImportStoppedStored"), {1, 0, 0});
    const auto damaged = [](const char* test) {
        return std::string("AstraR30: 1 tests whose samples or lists do not check out were left behind ") +
               "(old IDs): " + test;
    };
    const std::string damagedOla = damaged("12 (14.3.2003 10:30:00)");
    struct Case {
        std::string folder;
        Kind kind;
        std::vector<std::string> lines;
        int persons;
        int tests = 0;
    };
    const Case cases[] = {
        {"groups-record-count",
         Kind::Warning,
         {completed,
          "The table GROUPS is damaged: its header counts 2 records and its data blocks 1, but 0 could be "
          "read. "
          "Those were imported, the others were left behind.",
          "PERSONS: 3 persons whose group is missing were left behind (old IDs): 10 (Eva Lund), 11 (\u00C5ke "
          "Ny), "
          "12 (Ola Vik)",
          "AstraR30: 2 tests whose person is missing were left behind (old IDs): 10 (14.3.2003 10:25:00), "
          "12 (14.3.2003 10:30:00)"},
         0},
        // The first group was stored before its persons could not be read; it stays.
        {"persons-header-no-persons", Kind::Message, {refused, badPersonsHeader, storedOneGroup}, 0},
        {"persons-header-tests-dropped", Kind::Message, {refused, badPersonsHeader, storedOneGroup}, 0},
        // A damaged byte in a test's data: that test is named, everything else imported.
        {"../old-import-damaged-blobs/samples-cut-to-one", Kind::Warning, {completed, damagedOla}, 3, 1},
        {"../old-import-damaged-blobs/sample-never-recorded", Kind::Warning, {completed, damagedOla}, 3, 1},
        {"../old-import-damaged-blobs/workloads-dropped",
         Kind::Warning,
         {completed, damaged("10 (14.3.2003 10:25:00)")},
         3,
         1},
    };
    withTests = true;
    int fileNumber = 0;
    for (const Case& c : cases) {
        // Each into a database of its own: what one stored is no equal for the next.
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(databaseDir_.File("case" + std::to_string(++fileNumber) + ".s3db"));
        GetDataManager()->SetDatabase(std::move(database));
        std::filesystem::remove_all(Old());
        std::filesystem::create_directories(Old());
        const std::string fixture = SourceDir() + "/test/fixtures/old-import-damaged/" + c.folder;
        for (const auto& file : std::filesystem::directory_iterator(fixture))
            std::filesystem::copy_file(file.path(), Old() + "/" + file.path().filename().string());
        ui.boxes.clear();
        form->ImportOldDatabase();
        ASSERT_EQ(ui.boxes.size(), 1u) << c.folder;
        EXPECT_EQ(ui.boxes[0].kind, c.kind) << c.folder;
        std::string expected;
        for (const std::string& line : c.lines) expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(ui.boxes[0].text, expected) << c.folder;
        EXPECT_EQ(GetDataManager()->GetPersonCount(), c.persons) << c.folder;
        EXPECT_EQ(GetDataManager()->CountAllTests(), c.tests) << c.folder;
        EXPECT_EQ(ui.waitCursorDepth, 0);
    }
}

// Ola's row of PERSONS cannot be read: the import stops at his group, after
// storing both groups and the first group's two persons. The message says
// what stays, the window shows it, and importing the repaired table adds Ola
// alone.
TEST_F(OldDatabaseImport, ARefusedImportSaysWhatItStoredAndImportingAgainAddsOnlyTheRest) {
    old_db::WriteAstrand(Old());
    old_db::WritePersons(Old(), "persons", "heavy");
    withTests = true;
    form->ImportOldDatabase();
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string notRead = FormatText(Text("IxoBDataManager", "_OldTableNotRead"),
                                           {"PERSONS", Text("IxoBDataManager", "_OldTableFields")});
    const std::string stored = FormatText(Text("TesvalMainForm", "_ImportStoppedStored"), {2, 2, 0});
    EXPECT_EQ(ui.boxes[0].text,
              Text("TesvalMainForm", "_OldDBFilesMissing") + "\n" + notRead + "\n" + stored);
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 2);
    EXPECT_EQ(ui.waitCursorDepth, 0);

    old_db::WritePersons(Old());
    ui.boxes.clear();
    form->ImportOldDatabase();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    auto names = GroupNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Runners", "Swimmers", "[RecycleBin]"}));
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
    EXPECT_EQ(GetDataManager()->CountAllTests(), 2);
}

// The database file takes no write of the import: read-only when it was opened
// (the immutable flag, which binds root too, on the file or on its folder), or
// writable in a folder that stopped taking writes after the open, where the
// first insert fails. The import stores and reloads nothing and says so once,
// naming the file and the reason a refused write names, which is the start's
// for a file opened read-only; once the file can be written, importing again
// stores the old persons and their tests.
TEST_F(OldDatabaseImport, AnImportTheDatabaseFileRefusesStoresNothingAndSaysWhyOnce) {
    old_db::WriteAstrand(Old());
    withTests = true;
    struct Case {
        const char* what;
        bool folder;           // the flag on the file's folder rather than on the file
        bool flagAtTheOpen;    // the file opened again once the flag is set
        size_t refusedWrites;  // told by the database before the import's message
    };
    const Case cases[] = {{"a file read-only when it was opened", false, true, 0},
                          {"a file in a folder that could not be written when it was opened", true, true, 0},
                          {"a file in a folder that cannot be written since it was opened", true, false, 1}};
    // The reasons a refused write may name.
    const std::vector<std::string> reasons = {Text("CIxoBDataManager", "_FileReadOnly"),
                                              Text("CIxoBDataManager", "_NoWritePermission")};
    int fileNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = databaseDir_.File("case" + std::to_string(++fileNumber) + ".s3db");
        GetDataManager()->SetDatabase(OpenDatabase(path, prompts));
        ScopedImmutable immutable(c.folder ? databaseDir_.path() : path);
        if (!immutable.Refused().empty())
            GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
        if (c.flagAtTheOpen) GetDataManager()->SetDatabase(OpenDatabase(path, prompts));
        ASSERT_EQ(GetDataManager()->GetDatabase()->IsReadOnly(), c.flagAtTheOpen);
        const auto before = Stored();
        const int generation = GetDataManager()->LoadGeneration();
        prompts.Clear();
        ui.boxes.clear();

        form->ImportOldDatabase();
        ASSERT_EQ(prompts.Texts().size(), c.refusedWrites);
        // The immutable flag refuses root as it refuses a user without permission; the start says so too.
        std::string reason = Text("CIxoBDataManager", "_NoWritePermission");
        if (c.refusedWrites == 0) {
            EXPECT_NE(ReadOnlyDatabaseText(path).find(reason), std::string::npos)
                << ReadOnlyDatabaseText(path);
        } else {
            const std::string refusal = prompts.Texts().front();
            EXPECT_NE(refusal.find(path), std::string::npos) << refusal;
            const auto named = std::find_if(reasons.begin(), reasons.end(), [&](const std::string& r) {
                return refusal.find(r) != std::string::npos;
            });
            ASSERT_NE(named, reasons.end()) << refusal;
            reason = *named;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Message);
        EXPECT_EQ(ui.boxes[0].text,
                  FormatText(Text("TesvalMainForm", "_ImportDatabaseNotWritable"), {path, reason}));
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(GetDataManager()->LoadGeneration(), generation);
        EXPECT_EQ(ui.waitCursorDepth, 0);
        EXPECT_TRUE(form->TriggerTimer().isActive());

        ASSERT_EQ(immutable.Clear(), "");
        prompts.Clear();
        ui.boxes.clear();
        form->ImportOldDatabase();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
        EXPECT_TRUE(prompts.Texts().empty());
        EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
        EXPECT_EQ(GetDataManager()->CountAllTests(), 2);
    }
}

// The disk fills up under the import: at its commit (an import that fits in
// SQLite's cache meets the full disk only there), or at a write halfway, where
// SQLite rolls the transaction back by itself. The refused write is told once,
// while the import runs, then the import's own box with its reason; never
// "imported", nothing stored or reloaded. With room on the disk again, the next
// import stores the old database once.
TEST_F(OldDatabaseImport, AFullDiskAtTheCommitOrHalfwayStoresNothingAndSaysSoOnce) {
    using Kind = ScriptedUiServices::Kind;
    old_db::WriteAstrand(Old());
    withTests = true;
    ScopedFullDiskVfs disk;
    const std::string noSpace = Text("CIxoBDataManager", "_NoSpaceLeft");
    const QString persons = QString::fromStdString(Text("CBaseIxoDataManager", "_Persons"));
    struct Case {
        const char* what;
        bool atCommit;  // else as the first group's persons are stored
    };
    const Case cases[] = {{"the commit", true}, {"a write halfway", false}};
    int fileNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened while the full disk is the default, so its writes go there.
        const std::string path = databaseDir_.File("full" + std::to_string(++fileNumber) + ".s3db");
        GetDataManager()->SetDatabase(OpenDatabase(path, prompts));
        sqlite3* file = GetDataManager()->GetDatabase()->GetHandle();
        const auto before = Stored();
        const int generation = GetDataManager()->LoadGeneration();
        prompts.Clear();
        ui.boxes.clear();
        if (c.atCommit)
            sqlite3_commit_hook(
                file,
                [](void* full) {
                    static_cast<ScopedFullDiskVfs*>(full)->FailFromWrite(1);
                    return 0;
                },
                &disk);
        bool filled = false;
        // What was shown when the import's progress closed, before its own box.
        std::pair<size_t, size_t> shownAtTheEnd{0, 0};
        HideWatch end([&] { shownAtTheEnd = {prompts.Texts().size(), ui.boxes.size()}; });
        onDialog = [&](TDBConvertForm& dialog) {
            dialog.installEventFilter(&end);
            if (c.atCommit) return;
            QObject::connect(dialog.ProgressBar, &QProgressBar::valueChanged,
                             [&dialog, &disk, &filled, persons] {
                                 if (filled || dialog.ProgressLabel->text() != persons) return;
                                 filled = true;
                                 disk.FailFromWrite(1);
                             });
        };

        form->ImportOldDatabase();
        sqlite3_commit_hook(file, nullptr, nullptr);
        disk.FailNothing();
        onDialog = nullptr;
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{DatabaseFailureMessage(
                                       path, SQLITE_FULL, sqlite3_errstr(SQLITE_FULL))})
            << "the refused write, and no other database box";
        EXPECT_EQ(shownAtTheEnd, (std::pair<size_t, size_t>{1, 0}));
        EXPECT_EQ(ui.Texts(Kind::Message),
                  std::vector<std::string>{
                      FormatText(Text("TesvalMainForm", "_ImportDatabaseNotWritable"), {path, noSpace})});
        EXPECT_EQ(ui.boxes.size(), 1u) << "no other box";
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(GetDataManager()->LoadGeneration(), generation);
        EXPECT_EQ(ui.waitCursorDepth, 0);
        EXPECT_TRUE(form->TriggerTimer().isActive());

        prompts.Clear();
        ui.boxes.clear();
        form->ImportOldDatabase();
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
        EXPECT_TRUE(prompts.Texts().empty());
        auto names = GroupNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Runners", "Swimmers", "[RecycleBin]"}));
        EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
        EXPECT_EQ(GetDataManager()->CountAllTests(), 2);
    }
}

// Another program keeps the database locked past the wait: the import stores
// and reloads nothing and says so in a box of its own, that another program
// uses the database, not that the file cannot be written; once the other
// program has finished, importing again stores the old persons.
TEST_F(OldDatabaseImport, ADatabaseAnotherProgramKeepsLockedIsNotWrittenAndSaysWhoHoldsIt) {
    const std::string path = databaseDir_.File("locked.s3db");
    GetDataManager()->SetDatabase(OpenDatabase(path, prompts));
    static_cast<CIxoDatabase_BDE*>(GetDataManager()->GetDatabase())->SetBusyLimit(0);
    RawConnection other(path);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    const auto before = Stored();
    const int generation = GetDataManager()->LoadGeneration();
    prompts.Clear();
    ui.boxes.clear();

    form->ImportOldDatabase();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Message);
    EXPECT_EQ(ui.boxes[0].text, FormatText(Text("CBaseIxoDataManager", "_ImportDatabaseInUse"), {path}));
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(GetDataManager()->LoadGeneration(), generation);
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_TRUE(form->TriggerTimer().isActive());

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    ui.boxes.clear();
    form->ImportOldDatabase();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
}

TEST_F(OldDatabaseImport, CancelImportsNothingAndRestartsThePoll) {
    answer = QDialog::Rejected;
    form->ImportOldDatabase();
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 0);
    EXPECT_TRUE(ui.Texts().empty());
}

// Before Convert, Escape and a close request through the window system
// cancel the dialog: nothing is imported and the poll runs again.
TEST_F(OldDatabaseImport, BeforeConvertEscapeAndTheCloseRequestCancel) {
    int result = -1;
    windows.Register(AppWindow::OldDatabaseImport, [&result](WindowContext& c) {
        result = RunOldDatabaseImport(c);
        return result;
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    struct Case {
        const char* what;
        std::function<void(TDBConvertForm&)> leave;
    };
    const Case cases[] = {
        {"Escape", [](TDBConvertForm& dialog) { QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape); }},
        {"the close request", [](TDBConvertForm& dialog) { EXPECT_TRUE(dialog.windowHandle()->close()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlockingWatch blocking(*form);
        ModalSteps user;
        user.Then<TDBConvertForm>([&](TDBConvertForm& dialog) {
            dialog.DirEdit->setText(QString::fromStdString(dirText));
            EXPECT_FALSE(form->TriggerTimer().isActive());
            c.leave(dialog);
        });
        result = -1;
        form->ImportOldDatabase();
        EXPECT_EQ(user.Left(), 0u);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(GetDataManager()->GetPersonCount(), 0);
        EXPECT_TRUE(ui.Texts().empty());
        EXPECT_EQ(blocking.last, QEvent::WindowUnblocked);
        EXPECT_TRUE(form->TriggerTimer().isActive());
    }
}

TEST_F(OldDatabaseImport, AFolderWithoutTheOldTablesIsReportedByTheTableItLacks) {
    dirText = oldDir_.path() + "/";
    form->ImportOldDatabase();
    EXPECT_EQ(ui.Texts(),
              std::vector<std::string>{Text("TesvalMainForm", "_OldDBFilesMissing") + "\n" +
                                       FormatText(Text("IxoBDataManager", "_OldTableNotRead"),
                                                  {"GROUPS", Text("IxoBDataManager", "_OldTableMissing")})});
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

}  // namespace
