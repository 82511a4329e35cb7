/*
 * Tests the places where the program meets the user and the desktop: prompts raised from any
 * thread, the real message boxes, the opener of files and web addresses, and the factory that runs
 * windows by their entry. Scripted and recording helpers replace the user where only the call
 * matters. Where a real box or dialog is shown, the call blocks until it closes, so its answer is
 * arranged before the call, by a zero timer or a scripted step. The texts are process-wide, and
 * tests that depend on them load them first.
 */
#include <gtest/gtest.h>

#include <QRadioButton>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "app/ui/WindowFactory.h"
#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/ui/QtUserPrompts.h"
#include "base/ui/ShellOpener.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDir.h"
#include "support/ui/EventWait.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

// Notes the thread every box was shown on.
class ThreadNotingUi : public ScriptedUiServices {
public:
    // Like the other overrides, notes the current thread first and then leaves the recording and
    // the answer to the scripted class.
    void ShowMessage(const std::string& text, const std::string& caption) override {
        threads.push_back(QThread::currentThread());
        ScriptedUiServices::ShowMessage(text, caption);
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        threads.push_back(QThread::currentThread());
        return ScriptedUiServices::AskOkCancel(text, caption);
    }
    bool AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) override {
        threads.push_back(QThread::currentThread());
        return ScriptedUiServices::AskYesNo(text, yesIsDefault, icon);
    }
    void ShowInformation(const std::string& text) override {
        threads.push_back(QThread::currentThread());
        ScriptedUiServices::ShowInformation(text);
    }
    StoreChoice AskStoreDiscardCancel(const std::string& text, const std::string& store,
                                      const std::string& discard) override {
        threads.push_back(QThread::currentThread());
        return ScriptedUiServices::AskStoreDiscardCancel(text, store, discard);
    }
    // One entry per box, in the order shown. It has no lock, since the boxes are expected on the
    // GUI thread alone, and it is read after the worker has been joined.
    std::vector<QThread*> threads;
};

// Runs work on a second thread while this one, the GUI thread, keeps handling events. A question
// asked by the worker waits for a box shown here, so joining at once would leave both threads
// waiting for each other. Work must not throw, as an exception leaving a std::thread ends the
// program.
template <class Work>
void RunOnWorkerWhileGuiServes(Work work) {
    // Atomic because the worker sets it while the loop reads it. The join after the loop makes the
    // worker's results ready to read.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
}

}  // namespace

TEST(QtUserPrompts, BoxesFromAnyThreadAreShownOnTheGuiThread) {
    ThreadNotingUi ui;
    // One answer for each question asked below. Each differs from the starting value of its
    // variable, true against false and Discard against Cancel, so an answer lost between the
    // threads would show.
    ui.okCancelAnswers = {true};
    ui.yesNoAnswers = {true};
    ui.storeChoices = {StoreChoice::Discard};
    QtUserPrompts prompts(ui, nullptr);
    bool answer = false;
    bool yes = false;
    StoreChoice choice = StoreChoice::Cancel;

    RunOnWorkerWhileGuiServes([&] {
        prompts.ShowMessage("from the worker");
        prompts.ShowMessage("with caption", "Own caption");
        answer = prompts.AskOkCancel("Go on?", "Question");
        yes = prompts.AskYesNo("Empty it?", true, PromptIcon::None);
        prompts.ShowInformation("For your information");
        choice = prompts.AskStoreDiscardCancel("Not saved.", "Save again", "Discard");
    });
    // Here the caller already is the GUI thread, where handing the box over and waiting for it
    // would never finish.
    prompts.ShowMessage("from the GUI thread");

    EXPECT_TRUE(answer);
    EXPECT_TRUE(yes);
    EXPECT_EQ(choice, StoreChoice::Discard);
    // Six boxes from the worker and one from the GUI thread. The assertion is fatal because the
    // lines below index up to 6.
    ASSERT_EQ(ui.boxes.size(), 7u);
    // The first call gave no caption, so the application's title takes its place.
    EXPECT_EQ(ui.boxes[0].caption, UiServices::kApplicationTitle);
    EXPECT_EQ(ui.boxes[1].caption, "Own caption");
    EXPECT_EQ(ui.boxes[2].kind, ScriptedUiServices::Kind::OkCancel);
    EXPECT_EQ(ui.boxes[3].kind, ScriptedUiServices::Kind::YesNo);
    EXPECT_TRUE(ui.boxes[3].yesIsDefault);
    EXPECT_EQ(ui.boxes[3].icon, PromptIcon::None);
    EXPECT_EQ(ui.boxes[4].kind, ScriptedUiServices::Kind::Information);
    EXPECT_EQ(ui.boxes[5].kind, ScriptedUiServices::Kind::StoreDiscardCancel);
    EXPECT_EQ(ui.boxes[6].text, "from the GUI thread");
    for (QThread* t : ui.threads) EXPECT_EQ(t, qApp->thread());
}

// The box as it is shown: its icon, its default button, and the answer of a click on No.
TEST(QtUiServices, YesNoQuestionsShowTheChosenIconAndDefaultButton) {
    QtUiServices ui;
    for (const auto& [icon, picture] : {std::pair{PromptIcon::None, QMessageBox::NoIcon},
                                        std::pair{PromptIcon::Question, QMessageBox::Question},
                                        std::pair{PromptIcon::Information, QMessageBox::Information}}) {
        for (const bool yesIsDefault : {true, false}) {
            // Both start with values that no case expects, so a box the timer did not find fails
            // the comparisons.
            QMessageBox::Icon shownIcon = QMessageBox::Critical;
            QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
            // Set before AskYesNo, which blocks in the box's own event loop; the timer fires
            // inside that loop, when the box is visible. Without the click on No the call would
            // not return.
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        shownIcon = box->icon();
                        shownDefault = box->standardButton(box->defaultButton());
                        box->button(QMessageBox::No)->click();
                    }
            });
            // False also where Yes is the default button, so the answer follows the click and not
            // the default.
            EXPECT_FALSE(ui.AskYesNo("Really?", yesIsDefault, icon));
            EXPECT_EQ(shownIcon, picture);
            EXPECT_EQ(shownDefault, yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
        }
    }
}

// Whatever is pressed, the box says which it was; Enter and Esc both keep what is held.
TEST(QtUiServices, TheStoreQuestionNamesItsButtonsAndCancelsOnEnterAndEsc) {
    QtUiServices ui;
    // Save and Discard are the standard buttons behind the store and discard choices. The two key
    // cases press no button by name and so show where Enter and Esc lead.
    const struct {
        const char* press;
        std::function<void(QMessageBox&)> answer;
        StoreChoice expected;
    } cases[] = {
        {"the store button", [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); },
         StoreChoice::Store},
        {"the discard button", [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); },
         StoreChoice::Discard},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, StoreChoice::Cancel},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, StoreChoice::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        QStringList captions;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    shownIcon = box->icon();
                    for (QMessageBox::StandardButton b : {QMessageBox::Save, QMessageBox::Discard})
                        captions << box->button(b)->text();
                    // Comes last because the answer closes the box; the icon and captions have to
                    // be read while it is still open.
                    c.answer(*box);
                }
        });
        EXPECT_EQ(ui.AskStoreDiscardCancel("Not saved.", "Save again", "Throw away"), c.expected);
        // The buttons are standard ones but must carry the caller's words.
        EXPECT_EQ(captions, QStringList({"Save again", "Throw away"}));
        EXPECT_EQ(shownIcon, QMessageBox::Warning);
    }
}

TEST(ShellOpener, AMissingFileIsTheShellsFileNotFound) {
    TempDir dir;
    ShellOpener shell;
    EXPECT_EQ(shell.Open(dir.File("Tesval Manual.pdf")), ShellOpener::kFileNotFound);
    // A folder is not a file to open either.
    EXPECT_EQ(shell.Open(dir.path()), ShellOpener::kFileNotFound);
}

// The desktop's opener is stood in for by a shell line: it answers as the
// opener does when no program takes the file, or as a program that did.
TEST(ShellOpener, AFileNoProgramOpensIsNamedInAMessage) {
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    TempDir dir;
    const std::string manual = dir.File("Tesval Manual.pdf");
    WriteFileBytes(manual, "%PDF-1.4\n");
    // Built from the loaded text with the file's path filled in, so a new wording in the language
    // file does not break the test.
    const std::string noProgram =
        FormatText(TextCtrl::Instance().GetText("ShellOpener", "_NoProgram"), {manual});
    // The answer is what Open returns straight away, told what the user has heard once the opener
    // has ended. An opener that cannot be started is known at once. One that starts gives kStarted
    // even if it later exits with 3, and the message follows then. After the script, sh takes the
    // next word as $0, so "opener" is only a name and the file the shell appends becomes $1, which
    // the last case tests for.
    const struct {
        const char* what;
        std::vector<std::string> opener;
        int answer;
        std::vector<std::string> told;
    } cases[] = {
        {"no opener is installed", {dir.File("no-opener")}, ShellOpener::kNoAssociation, {noProgram}},
        {"the opener finds no program",
         {"/bin/sh", "-c", "exit 3", "opener"},
         ShellOpener::kStarted,
         {noProgram}},
        {"a program takes the file named",
         {"/bin/sh", "-c", "test -f \"$1\"", "opener"},
         ShellOpener::kStarted,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Never handed to the shell, yet its texts are compared below, so it has to exist before
        // Open raises a prompt.
        RecordingPrompts prompts;
        ShellOpener shell(c.opener);
        EXPECT_EQ(shell.Open(manual), c.answer);
        // The end of the opener is noticed through the event loop, and comparing the texts earlier
        // could miss a message still to come.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !shell.Opening(); }));
        EXPECT_EQ(prompts.Texts(), c.told);
    }
}

TEST(ShellOpener, OnlyWebAddressesOpenAsWebAddresses) {
    TempDir dir;
    ShellOpener shell;
    // The refusal has the same code as a missing opener in the test above, so the code alone does
    // not tell the two apart.
    for (const std::string& refused : {"file://" + dir.File("x.txt"), std::string("javascript:alert(1)"),
                                      std::string("not an address"), std::string()})
        EXPECT_EQ(shell.OpenWebAddress(refused), ShellOpener::kNoAssociation) << refused;
}

// Every command of the main window has its window now; what stays is that a
// registration replaces the entry before it, which the tests' own entries use.
TEST(WindowFactory, ARegisteredEntryReplacesTheOneBefore) {
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    WindowFactory windows;
    WindowContext context;
    int runs = 0;
    // Registered after the factory has been built, so Run must reach this lambda and not an entry
    // made by the constructor.
    windows.Register(AppWindow::AnaerobicTest, [&](WindowContext& c) {
        ++runs;
        return c.person ? QDialog::Accepted : QDialog::Rejected;
    });
    // The context has no person, so the lambda answers Rejected, and Run has to pass that on
    // unchanged.
    EXPECT_EQ(windows.Run(AppWindow::AnaerobicTest, context), QDialog::Rejected);
    EXPECT_EQ(runs, 1);
}

TEST(WindowFactory, ShellDialogsAreRegistered) {
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    WindowFactory windows;
    const std::pair<AppWindow, QString> entries[] = {{AppWindow::Settings, "SettingsForm"},
                                                     {AppWindow::PrinterSettings, "PrinterSettingsForm"},
                                                     {AppWindow::About, "AboutBoxForm"},
                                                     {AppWindow::Inertia, "InertiaForm"}};
    for (const auto& [window, formName] : entries) {
        WindowContext context;
        QString shown;
        // Set before Run, which blocks while the dialog is open. A failed assertion in here leaves
        // only the lambda; shown then stays empty and the comparison of the names fails too.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            shown = modal->objectName();
            // The cast relies on the entries in this list opening a QDialog. The rejection is what
            // ends Run and becomes its result.
            static_cast<QDialog*>(modal)->reject();
        });
        EXPECT_EQ(windows.Run(window, context), QDialog::Rejected);
        EXPECT_EQ(shown, formName);
    }
}

TEST(WindowFactory, SettingsDirectoryEntryCreatesTheFoldersInTheChosenSettingsRoot) {
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    TempDir dir;
    // Neither docs nor Tesval exists yet, so the entry has to create the parent folders as well.
    // The closing slash is needed because folder names are appended directly below.
    const std::string root = dir.File("docs/Tesval/");
    ScopedEnv env("TESVAL_SETTINGS_ROOT", root);
    WindowFactory windows;
    WindowContext context;
    ScriptedModalRunner dialogs;
    // The choice must be set before the click on OK, which closes the dialog.
    const auto chooseOwnDocuments = [](QDialog& d) {
        d.findChild<QRadioButton*>("LocationRadioGroupItem1")->setChecked(true);
        d.findChild<QPushButton*>("OkButton")->click();
    };
    // One step for each of the two runs below, as the question is asked again even when the
    // folders exist.
    dialogs.steps = {chooseOwnDocuments, chooseOwnDocuments};

    EXPECT_EQ(windows.Run(AppWindow::SettingsDirectory, context), QDialog::Accepted);
    EXPECT_EQ(context.directory, root);
    EXPECT_TRUE(Paths::IsDirectory(root + "Tesval Test Software"));
    EXPECT_TRUE(Paths::IsDirectory(root + "IxoDB30"));
    // Running it again on existing folders changes nothing and answers the same.
    context.directory.clear();
    // The directory was emptied after the first run, so the root found now must have been filled
    // in by this one.
    EXPECT_EQ(windows.Run(AppWindow::SettingsDirectory, context), QDialog::Accepted);
    EXPECT_EQ(context.directory, root);
}
