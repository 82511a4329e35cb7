// The program's own boxes (QtUiServices, and through QtUserPrompts every box
// of the core) come with the normal cursor, and the cursors on before them
// come back after them, as deep as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/OldDatabaseImport.h"
#include "base/ui/QtUserPrompts.h"
#include "base/ui/UiServices.h"
#include "base/ui/WaitCursor.h"
#include "browser/ui/DBConvertForm.h"
#include "compare/ui/OnePersonCompareForm.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/NomogramLayout.h"
#include "support/DataManagerFixture.h"
#include "support/FullDiskVfs.h"
#include "support/OldDatabaseFixture.h"
#include "support/OpenDatabase.h"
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

// What the user sees, in order: each box with the cursors on while it shows,
// and each end of an operation's wait cursor with the cursors on just before.
struct Seen {
    std::string what;  // "box: <text>" or "end"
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
    void EndWaitCursor() override {
        seen_.push_back({"end", OverrideCursors()});
        QtUiServices::EndWaitCursor();
    }

private:
    std::vector<Seen>& seen_;
};

// Notes every message box as it shows and answers it with its default button.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::vector<Seen>& seen) : seen_(seen) { qApp->installEventFilter(this); }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            seen_.push_back({"box: " + box->text().toStdString(), OverrideCursors()});
            QPointer<QMessageBox> shown(box);
            QMetaObject::invokeMethod(
                box,
                [shown] {
                    if (shown) shown->done(shown->standardButton(shown->defaultButton()));
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::vector<Seen>& seen_;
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
    BoxAnswerer answerer{seen};
};

// Each kind of box and the command-mode reset, under two cursors of operations
// around it: the outer one's shape as well as the wait cursor comes back.
TEST_F(NoBoxUnderTheWaitCursor, EveryBoxAndTheResetComeWithTheNormalCursorAndTheCursorsComeBack) {
    const std::vector<std::pair<const char*, std::function<void()>>> asks = {
        {"message", [&] { ui.ShowMessage("message"); }},
        {"warning", [&] { ui.ShowWarning("warning"); }},
        {"error", [&] { ui.ShowError("error"); }},
        {"exception", [&] { ui.ShowException("exception"); }},
        {"information", [&] { ui.ShowInformation("information"); }},
        {"yes or no", [&] { ui.AskYesNo("yes or no", true); }},
        {"yes or no with an icon", [&] { ui.AskYesNo("yes or no with an icon", true, PromptIcon::None); }},
        {"OK or Cancel", [&] { ui.AskOkCancel("OK or Cancel", "caption"); }},
        {"retry or quit", [&] { ui.AskRetryQuit("retry or quit", "Quit"); }},
        {"store, discard or cancel", [&] { ui.AskStoreDiscardCancel("store, discard or cancel", "Store", "Discard"); }},
        {"a core box", [&] { UserPrompts::Instance().ShowMessage("a core box"); }},
        {"reset", [&] { UserPrompts::Instance().RunCommandModeReset(3); }},
    };
    for (const auto& [what, ask] : asks) {
        SCOPED_TRACE(what);
        seen.clear();
        QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        {
            WaitCursor busy(ui);
            ask();
            EXPECT_EQ(OverrideCursors(), (Cursors{Qt::SizeAllCursor, Qt::WaitCursor}));
        }
        QGuiApplication::restoreOverrideCursor();
        const std::string shown = std::string(what) == "reset" ? "reset" : std::string("box: ") + what;
        EXPECT_EQ(seen, (std::vector<Seen>{{shown, kNone}, {"end", (Cursors{Qt::SizeAllCursor, Qt::WaitCursor})}}));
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

// A disk that fills up under an old import's commit: the refusal comes from
// inside the import, while its wait cursor is on.
TEST_F(NoBoxUnderTheWaitCursor, ABoxFromInsideTheOldImportComesWithTheNormalCursor) {
    const TempDir oldFolder;
    old_db::WriteGroups(oldFolder.path());
    old_db::WritePersons(oldFolder.path());
    ScopedFullDiskVfs disk;
    GetDataManager()->SetDatabase(OpenDatabase(dir.File("imported.s3db"), programPrompts));
    disk.FailFromWrite(1);
    class ProgramMainWindow : public FakeMainWindow {
    public:
        explicit ProgramMainWindow(UiServices& ui) : programUi(ui) {}
        UiServices& Ui() override { return programUi; }
        UiServices& programUi;
    } main(ui);
    WindowContext context = main.Context();
    RunOldDatabaseImport(context, [&](TDBConvertForm& dialog) {
        dialog.DirEdit->setText(QString::fromStdString(oldFolder.File("GROUPS.DB")));
        return static_cast<int>(QDialog::Accepted);
    });
    static StderrPrompts quiet;
    GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));

    // Every box comes with the normal cursor; the import's wait cursor is back
    // after the refusal's box and ended before the import's own box.
    const auto end = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.what == "end"; });
    ASSERT_NE(end, seen.end()) << ::testing::PrintToString(seen);
    EXPECT_EQ(end->cursors, kWait);
    ASSERT_GE(end - seen.begin(), 1) << "the refusal comes from inside the import";
    EXPECT_NE(seen.front().what.find(dir.File("imported.s3db")), std::string::npos) << seen.front();
    ASSERT_EQ(seen.end() - end, 2) << ::testing::PrintToString(seen);
    for (auto box = seen.begin(); box != seen.end(); ++box)
        if (box != end) EXPECT_EQ(box->cursors, kNone) << *box;
    const std::string notWritable = TextCtrl::Instance().GetText("TesvalMainForm", "_ImportDatabaseNotWritable");
    EXPECT_EQ(seen.back().what.rfind("box: " + notWritable.substr(0, notWritable.find('%')), 0), 0u) << seen.back();
}

}  // namespace
