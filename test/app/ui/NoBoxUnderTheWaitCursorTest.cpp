// The program's own boxes (QtUiServices, and through QtUserPrompts every box
// of the core) and the dialogs of its shared runners come with the normal
// cursor, and the cursors on before them come back after them, as deep as
// they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/OldDatabaseImport.h"
#include "base/DateTime.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/QtUserPrompts.h"
#include "base/ui/UiServices.h"
#include "base/ui/WaitCursor.h"
#include "browser/ui/DBConvertForm.h"
#include "compare/ui/OnePersonCompareForm.h"
#include "compare/ui/WithinGroupCompareForm.h"
#include "config/TextCtrl.h"
#include "data/CtrlStatement.h"
#include "data/DatabaseErrorText.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/LockWait.h"
#include "exercise/frame/NomogramLayout.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "support/DataManagerFixture.h"
#include "support/FullDiskVfs.h"
#include "support/OldDatabaseFixture.h"
#include "support/OpenDatabase.h"
#include "support/OtherProgramsLock.h"
#include "support/SqliteTestFile.h"
#include "support/ui/RunWindowHarness.h"

namespace {

// The application's override cursors, the innermost last; read by taking them off and putting them back.
std::vector<Qt::CursorShape> OverrideCursors() {
    std::vector<QCursor> taken;
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
        taken.push_back(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
    std::vector<Qt::CursorShape> shapes;
    for (auto cursor = taken.rbegin(); cursor != taken.rend(); ++cursor) {
        QGuiApplication::setOverrideCursor(*cursor);
        shapes.push_back(cursor->shape());
    }
    return shapes;
}

using Cursors = std::vector<Qt::CursorShape>;
const Cursors kNone;
const Cursors kWait{Qt::WaitCursor};

// What the user sees, in order: each box or dialog with the cursors on while
// it shows, and each end of an operation's wait cursor with the cursors on just before.
struct Seen {
    std::string what;  // "box: <text>", "dialog: <class>" or "end"
    Cursors cursors;
    bool operator==(const Seen& other) const { return what == other.what && cursors == other.cursors; }
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    out << seen.what << " [";
    for (Qt::CursorShape shape : seen.cursors) out << " " << shape;
    return out << " ]";
}

// The program's services, noting when an operation ends its wait cursor.
class NotingQtUi : public QtUiServices {
public:
    explicit NotingQtUi(std::vector<Seen>& seen) : seen_(seen) {}
    void BeginWaitCursor() override {
        QtUiServices::BeginWaitCursor();
        if (onBegin) onBegin();
    }
    // Runs once a wait cursor is on.
    std::function<void()> onBegin;
    void EndWaitCursor() override {
        seen_.push_back({"end", OverrideCursors()});
        QtUiServices::EndWaitCursor();
    }

private:
    std::vector<Seen>& seen_;
};

// Notes every box and dialog as it shows; answers a box with its default
// button and cancels any other dialog but the old import's progress window,
// which waits for no answer.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(std::vector<Seen>& seen) : seen_(seen) { qApp->installEventFilter(this); }
    ~DialogAnswerer() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || event->type() != QEvent::Show) return false;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        seen_.push_back({box ? "box: " + box->text().toStdString()
                             : std::string("dialog: ") + dialog->metaObject()->className(),
                         OverrideCursors()});
        if (qobject_cast<TDBConvertForm*>(dialog)) return false;
        QPointer<QDialog> shown(dialog);
        QMetaObject::invokeMethod(
            dialog,
            [shown] {
                if (auto* box = qobject_cast<QMessageBox*>(shown.data()))
                    box->done(box->standardButton(box->defaultButton()));
                else if (shown)
                    shown->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::vector<Seen>& seen_;
};

// The main window as the run and import windows see it, with the program's boxes and cursors.
class ProgramMainWindow : public FakeMainWindow {
public:
    explicit ProgramMainWindow(UiServices& ui) : programUi(ui) {}
    UiServices& Ui() override { return programUi; }
    UiServices& programUi;
};

// The program's boxes as main() installs them, over a data manager of the test's own.
class NoBoxUnderTheWaitCursor : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        UserPrompts::Install(&programPrompts);
    }
    void TearDown() override {
        UserPrompts::Install(&prompts);
        EXPECT_EQ(OverrideCursors(), kNone);
        DataManagerFixture::TearDown();
    }

    std::vector<Seen> seen;
    NotingQtUi ui{seen};
    QtUserPrompts programPrompts{ui, [this](int) {
                                     seen.push_back({"reset", OverrideCursors()});
                                     // A busy cursor the reset leaves behind goes with it.
                                     QGuiApplication::setOverrideCursor(Qt::BusyCursor);
                                 }};
    DialogAnswerer answerer{seen};
};

// Each kind of box, the command-mode reset and the dialog of each shared
// runner (a window's, RunModal's and the file dialogs), under two cursors of
// operations around it: the outer one's shape as well as the wait cursor comes back.
TEST_F(NoBoxUnderTheWaitCursor, EveryBoxDialogAndTheResetComeWithTheNormalCursorAndTheCursorsComeBack) {
    QtFileDialogs files;
    const std::string textFiles = "Text files (*.txt)";
    struct Ask {
        const char* what;
        std::function<void()> ask;
        std::string shown = {};  // what the user sees; "box: <what>" when empty
    };
    const std::vector<Ask> asks = {
        {"message", [&] { ui.ShowMessage("message"); }},
        {"warning", [&] { ui.ShowWarning("warning"); }},
        {"error", [&] { ui.ShowError("error"); }},
        {"exception", [&] { ui.ShowException("exception"); }},
        {"information", [&] { ui.ShowInformation("information"); }},
        {"yes or no", [&] { ui.AskYesNo("yes or no", true); }},
        {"yes or no with an icon", [&] { ui.AskYesNo("yes or no with an icon", true, PromptIcon::None); }},
        {"OK or Cancel", [&] { ui.AskOkCancel("OK or Cancel", "caption"); }},
        {"retry or quit", [&] { ui.AskRetryQuit("retry or quit", "Quit"); }},
        {"store, discard or cancel",
         [&] { ui.AskStoreDiscardCancel("store, discard or cancel", "Store", "Discard"); }},
        {"a core box", [&] { UserPrompts::Instance().ShowMessage("a core box"); }},
        {"reset", [&] { UserPrompts::Instance().RunCommandModeReset(3); }, "reset"},
        {"a run window's dialog",
         [] {
             QDialog dialog;
             EXPECT_EQ(RunDialogModally(dialog), QDialog::Rejected);
         },
         "dialog: QDialog"},
        {"RunModal's dialog",
         [] {
             QDialog dialog;
             EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
         },
         "dialog: QDialog"},
        {"a save dialog", [&] { EXPECT_EQ(files.GetSaveFileName(nullptr, textFiles, "txt"), ""); },
         "dialog: QFileDialog"},
        {"an open dialog",
         [&] { EXPECT_EQ(files.GetOpenOrNewFileName(nullptr, "Open", textFiles, "txt", dir.path()), ""); },
         "dialog: QFileDialog"},
        {"a titled save dialog",
         [&] {
             EXPECT_EQ(files.GetSaveFileNameIn(nullptr, "Save", textFiles, "txt", dir.path(), "a.txt"), "");
         },
         "dialog: QFileDialog"},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.what);
        seen.clear();
        QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        {
            WaitCursor busy(ui);
            ask.ask();
            EXPECT_EQ(OverrideCursors(), (Cursors{Qt::SizeAllCursor, Qt::WaitCursor}));
        }
        QGuiApplication::restoreOverrideCursor();
        const std::string shown = ask.shown.empty() ? std::string("box: ") + ask.what : ask.shown;
        EXPECT_EQ(seen, (std::vector<Seen>{{shown, kNone}, {"end", (Cursors{Qt::SizeAllCursor, Qt::WaitCursor})}}));
    }
}

// A statement of the GUI thread that waits for another program's lock shows
// the wait cursor once the wait has lasted a moment. It is gone when the
// statement returns, whether the lock went first or the wait gave up, so the
// box that follows comes with the normal cursor and nothing puts it back.
TEST_F(NoBoxUnderTheWaitCursor, AWaitForAnotherProgramsLockShowsTheWaitCursorUntilTheStatementReturns) {
    const std::string path = dir.File("shared.s3db");
    CIxoDatabase_BDE db("Ixo Database v.3.0", programPrompts);
    ASSERT_TRUE(db.Open(path));
    ASSERT_EQ(SqliteExec(db.GetHandle(), "CREATE TABLE Groups (ID integer primary key)"), SQLITE_OK);
    RawConnection other(path);
    for (const bool lockGoesFirst : {true, false}) {
        SCOPED_TRACE(lockGoesFirst ? "the other program lets go" : "the wait gives up");
        seen.clear();
        ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        // The whole default wait where the lock goes first: only its end lets the statement on.
        db.SetBusyLimit(lockGoesFirst ? CIxoDatabase_BDE::kDefaultBusyLimit
                                      : lock_wait::kShownAfterRetries + 50);
        ui.onBegin = [&] {
            seen.push_back({"begin", OverrideCursors()});
            if (lockGoesFirst) other.Exec("ROLLBACK");
        };
        {
            CtrlStatement insert(db, lockGoesFirst ? "INSERT INTO Groups (ID) VALUES (1)"
                                                   : "INSERT INTO Groups (ID) VALUES (2)");
            EXPECT_EQ(insert.Write(), lockGoesFirst);
            seen.push_back({"returned", OverrideCursors()});
        }
        ui.onBegin = nullptr;
        if (!lockGoesFirst) other.Exec("ROLLBACK");
        std::vector<Seen> expected{{"begin", kWait}, {"end", kWait}};
        if (!lockGoesFirst)
            expected.push_back({"box: " + DatabaseInUseText(path, "database is locked"), kNone});
        expected.push_back({"returned", kNone});
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(OverrideCursors(), kNone);
    }
}

// Without the nomogram files beside the program, reading an Åstrand
// comparison says so for each file, while the Compare menu's wait cursor is on.
TEST_F(NoBoxUnderTheWaitCursor, ABoxFromAComparisonsReadComesWithTheNormalCursor) {
    const TempDir programFolder;
    const ScopedEnv noNomograms("TESVAL_PROGRAM_DIR", programFolder.path());
    CIxoAstrand test = NewTest<CIxoAstrand>(eva, "a");
    test.Workload = 600;
    test.AcceptedHr = 150;
    test.MaxHeartRate = 180;
    ASSERT_TRUE(m->AddAstrandTest(&test, false));
    FakeMainWindow main;
    WindowContext context = main.Context();
    QPointer<TCompareForm> form = new TOnePersonCompareForm(context, eva->ID, CompareTestType::Astrand, *m);
    {
        WaitCursor reading(ui);
        ASSERT_TRUE(form->Open([&reading] { reading.End(); }));
    }
    const auto missing = [](const char* file) {
        return Seen{"box: '" + std::string(file) + "'-file doesn't exists!\nCannot calculate VO2 values!", kNone};
    };
    const std::vector<Seen> expected = {missing(NomogramLayout::kWomenFile), missing(NomogramLayout::kMenFile),
                                        {"end", kWait}};
    EXPECT_EQ(seen, expected);
    delete form.data();
}

// Under another program's lock a comparison whose tests could not be read is
// no comparison without tests: one box, the read's, whether its own read gave
// up or a view's before it did, with the normal cursor, and no window. One
// whose list was read before the lock opens without a wait and without a box;
// one with some rows opens with them and says it once.
TEST_F(NoBoxUnderTheWaitCursor, AComparisonAnotherProgramsLockKeptFromBeingReadSaysSoOnce) {
    const int evaId = eva->ID, boId = AddPerson(club, "Holm")->ID, clubId = club->ID;
    for (const int id : {evaId, boId}) {
        CIxoYMCA test = NewTest<CIxoYMCA>(m->FindPersonById(id), "y");
        test.PersonWeight = 80;
        test.MaxHeartRate = 180;
        test.Rate1 = 110, test.Rate2 = 125, test.Rate3 = 140;
        test.Workload1 = 300, test.Workload2 = 450, test.Workload3 = 600;
        test.Passed3 = true;
        ASSERT_TRUE(m->AddYMCATest(&test, false));
    }
    // The file's boxes as the program shows them; of the lists only his read.
    m = std::make_unique<CIxoBDataManager>(OpenDatabase(Path(), programPrompts));
    m->FindPersonById(boId)->DateOfBirth = DateTime::EncodeDate(1980, 5, 10);
    ASSERT_EQ(m->GetYMCATests(m->FindPersonById(boId)).size(), 1u);
    ProgramMainWindow main(ui);
    ui.onBegin = [&] { seen.push_back({"begin", OverrideCursors()}); };
    const Seen read{"box: " + DatabaseInUseForReadingText(Path(), "database is locked"), kNone};
    const Cursors waitInWait{Qt::WaitCursor, Qt::WaitCursor};
    const auto person = [&](int id) {
        return [&, id](WindowContext& context) -> TCompareForm* {
            return new TOnePersonCompareForm(context, id, CompareTestType::YMCA, *m);
        };
    };
    struct Case {
        const char* name;
        std::function<TCompareForm*(WindowContext&)> form;
        bool opens;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"her tests, their read waiting and giving up",
         person(evaId),
         false,
         {{"begin", kWait}, {"begin", waitInWait}, {"end", waitInWait}, read, {"end", kWait}}},
        {"her tests again, after that give-up", person(evaId), false, {{"begin", kWait}, {"end", kWait}, read}},
        {"his tests, read before the lock", person(boId), true, {{"begin", kWait}, {"end", kWait}}},
        {"the group: his tests, hers not read",
         [&](WindowContext& context) -> TCompareForm* {
             return new TWithinGroupCompareForm(context, clubId, CompareTestType::YMCA, *m);
         },
         true,
         {{"begin", kWait}, {"end", kWait}, read}},
    };
    {
        // A wait past the moment it shows itself, so that a second one would be seen.
        OtherProgramsLock other(m->GetDatabase(), Path(), lock_wait::kShownAfterRetries + 50);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            seen.clear();
            WindowContext context = main.Context();
            QPointer<TCompareForm> form = c.form(context);
            bool opened = false;
            {
                WaitCursor reading(ui);
                opened = form->Open([&reading] { reading.End(); });
            }
            EXPECT_EQ(opened, c.opens);
            EXPECT_EQ(seen, c.expected);
            if (opened) {
                EXPECT_EQ(form->Model().RowCount(), 1);
                delete form.data();
            }
        }
    }
    ui.onBegin = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m.reset();
}

// A disk that fills up under an old import's commit: the refusal comes from
// inside the import, while its wait cursor is on.
TEST_F(NoBoxUnderTheWaitCursor, ABoxFromInsideTheOldImportComesWithTheNormalCursor) {
    const TempDir oldFolder;
    old_db::WriteGroups(oldFolder.path());
    old_db::WritePersons(oldFolder.path());
    ScopedFullDiskVfs disk;
    GetDataManager()->SetDatabase(OpenDatabase(dir.File("imported.s3db"), programPrompts));
    disk.FailFromWrite(1);
    ProgramMainWindow main(ui);
    WindowContext context = main.Context();
    RunOldDatabaseImport(context, [&](TDBConvertForm& dialog) {
        dialog.DirEdit->setText(QString::fromStdString(oldFolder.File("GROUPS.DB")));
        return static_cast<int>(QDialog::Accepted);
    });
    static StderrPrompts quiet;
    GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));

    // The progress window keeps the import's hourglass. Every box comes with the
    // normal cursor; the import's wait cursor is back after the refusal's box
    // and ended before the import's own box.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (Seen{"dialog: TDBConvertForm", kWait}));
    seen.erase(seen.begin());
    const auto end = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.what == "end"; });
    ASSERT_NE(end, seen.end()) << ::testing::PrintToString(seen);
    EXPECT_EQ(end->cursors, kWait);
    ASSERT_GE(end - seen.begin(), 1) << "the refusal comes from inside the import";
    EXPECT_NE(seen.front().what.find(dir.File("imported.s3db")), std::string::npos) << seen.front();
    ASSERT_EQ(seen.end() - end, 2) << ::testing::PrintToString(seen);
    for (auto box = seen.begin(); box != seen.end(); ++box) {
        if (box != end) {
            EXPECT_EQ(box->cursors, kNone) << *box;
        }
    }
    const std::string notWritable = TextCtrl::Instance().GetText("TesvalMainForm", "_ImportDatabaseNotWritable");
    EXPECT_EQ(seen.back().what.rfind("box: " + notWritable.substr(0, notWritable.find('%')), 0), 0u) << seen.back();
}

// The old import's progress window keeps the hourglass, but its "..." stays
// clickable while the import lets events through: the file dialog it opens
// asks with the normal cursor, and the hourglass is back for the rest of the
// import.
TEST_F(NoBoxUnderTheWaitCursor, TheFileDialogOpenedDuringTheOldImportComesWithTheNormalCursor) {
    const TempDir oldFolder;
    old_db::WriteGroups(oldFolder.path());
    old_db::WritePersons(oldFolder.path());
    GetDataManager()->SetDatabase(OpenDatabase(dir.File("imported.s3db"), programPrompts));
    ProgramMainWindow main(ui);
    WindowContext context = main.Context();
    RunOldDatabaseImport(context, [&](TDBConvertForm& dialog) {
        dialog.DirEdit->setText(QString::fromStdString(oldFolder.File("GROUPS.DB")));
        dialog.OtherCheckBox->setChecked(false);
        // Runs at the first events the import lets through, with the progress window shown.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                              dialog.DirButton->mapTo(&dialog, dialog.DirButton->rect().center()));
        });
        return static_cast<int>(QDialog::Accepted);
    });
    static StderrPrompts quiet;
    GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));

    const std::string completed = TextCtrl::Instance().GetText("IxoBDataManager", "_ImportCompleted");
    EXPECT_EQ(seen, (std::vector<Seen>{{"dialog: TDBConvertForm", kWait},
                                       {"dialog: QFileDialog", kNone},
                                       {"end", kWait},
                                       {"box: " + completed, kNone}}));
}

}  // namespace
