/*
 * Checks the two dialogs of a first start: the choice of the settings folder and the welcome
 * screen. Environment variables point both possible locations into a temporary directory, so
 * choosing one creates real folders that the tests then list. Modal runs go through
 * RunSettingsDirectory with a scripted step, while other tests build the form directly and read
 * its widgets. The welcome screen tests extend the same fixture with a settings file on disk,
 * which has to be written before Settings loads it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <system_error>

#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/ui/WindowContext.h"
#include "browser/ui/SettingsDirectoryForm.h"
#include "browser/ui/WelcomeScreenForm.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDir.h"
#include "support/ui/RecordingShell.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/WidgetShots.h"

namespace fs = std::filesystem;

namespace {

class FirstStartDialogs : public ::testing::Test {
protected:
    void SetUp() override { TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"); }
    static std::string Text(const char* section, const char* key) { return TextCtrl::Instance().GetText(section, key); }
    // Chooses the location item and presses OK, or closes the dialog without OK.
    std::string Choose(std::optional<int> item) {
        ScriptedModalRunner dialogs;
        // The step is queued only when an item is given. Item 0 stands for the shared documents
        // and item 1 for the user's own, and the number is part of the radio button's name.
        if (item)
            dialogs.steps.push_back([item](QDialog& d) {
                d.findChild<QRadioButton*>(QString("LocationRadioGroupItem%1").arg(*item))->setChecked(true);
                d.findChild<QPushButton*>("OkButton")->click();
            });
        WindowContext context;
        const int result = RunSettingsDirectory(context);
        // The result and the directory must agree: an empty directory goes with Rejected, a filled
        // one with Accepted.
        EXPECT_EQ(result, context.directory.empty() ? QDialog::Rejected : QDialog::Accepted);
        return context.directory;
    }
    // Lists everything below the folder as relative paths. A folder that does not exist gives an
    // empty list, where the iterator would throw, and the result is sorted because directory
    // iteration has no defined order.
    static std::vector<std::string> Tree(const std::string& folder) {
        std::vector<std::string> found;
        if (!fs::exists(folder)) return found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found.push_back(fs::relative(entry.path(), folder).string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // Taking a plain QWidget lets the same lookup serve a running modal dialog and a form built
    // directly in a test.
    static QRadioButton* Item(QWidget& form, int item) {
        return form.findChild<QRadioButton*>(QString("LocationRadioGroupItem%1").arg(item));
    }
    static std::string FolderShown(QWidget& form, int item) {
        return form.findChild<QLabel*>(QString("LocationFolderLabel%1").arg(item))->text().toStdString();
    }

    // Members are constructed in this order, which the code depends on: the paths need dir, and
    // the environment variables need the paths. Neither location is created here, so a test can
    // tell whether a dialog did it.
    TempDir dir;
    // The closing slash lets tests append names directly. Where a file has to stand in place of
    // this folder, dir.File("shared") is used, since the path must then end without a slash.
    const std::string shared = dir.File("shared") + "/";
    const std::string mine = dir.File("mine/Tesval") + "/";
    ScopedEnv common{"TESVAL_COMMON_DOCUMENTS_DIR", shared};
    ScopedEnv root{"TESVAL_SETTINGS_ROOT", mine};
    RecordingPrompts prompts;
};

TEST_F(FirstStartDialogs, OkOnTheSharedDocumentsCreatesTheFoldersThere) {
    // The order matches the sorted output of Tree, with the parent folder ahead of its two
    // children.
    const std::vector<std::string> folders{"Tesval", "Tesval/IxoDB30", "Tesval/Tesval Test Software"};
    EXPECT_EQ(Choose(0), shared + "Tesval/");
    EXPECT_EQ(Tree(shared), folders);
    std::string settings;
    // The return value tells which location is in use: 0 for the shared documents, 1 for the
    // user's own. The path it fills in is the settings subfolder, without a closing slash.
    EXPECT_EQ(Settings::GetSettingsDirectory(settings), 0);
    EXPECT_EQ(settings, shared + "Tesval/Tesval Test Software");
    // A second OK finds them and changes nothing.
    const auto stamp = fs::last_write_time(shared + "Tesval");
    EXPECT_EQ(Choose(0), shared + "Tesval/");
    EXPECT_EQ(Tree(shared), folders);
    // A folder's modification time changes when an entry is added to it or removed from it, so an
    // equal stamp shows that the second OK created nothing there.
    EXPECT_EQ(fs::last_write_time(shared + "Tesval"), stamp);
}

TEST_F(FirstStartDialogs, TheUsersOwnDocumentsAreTheSettingsRoot) {
    EXPECT_EQ(Choose(1), mine);
    // Here the root is itself the base folder, so the two subfolders sit directly in it, without
    // the additional "Tesval" level of the shared location.
    EXPECT_EQ(Tree(mine), (std::vector<std::string>{"IxoDB30", "Tesval Test Software"}));
    std::string settings;
    EXPECT_EQ(Settings::GetSettingsDirectory(settings), 1);
    EXPECT_FALSE(fs::exists(shared));
}

TEST_F(FirstStartDialogs, ClosingWithoutOkAsksToQuitAndCreatesNothing) {
    ScriptedModalRunner dialogs;
    bool stayedOpen = false;
    // Both attempts to close happen in one step, because the dialog survives the first. The flag
    // is read between them, while the dialog is still up.
    dialogs.steps.push_back([&](QDialog& d) {
        d.reject();  // answered No: the dialog stays for a choice
        stayedOpen = d.isVisible();
        d.reject();  // answered Yes
    });
    // Answers are used in order and must be scripted before the dialog runs: the first reject()
    // gets No, the second Yes.
    prompts.ScriptYesNo({false, true});
    WindowContext context;
    EXPECT_EQ(RunSettingsDirectory(context), QDialog::Rejected);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(context.directory, "");
    ASSERT_EQ(prompts.Questions().size(), 2u);
    EXPECT_EQ(prompts.Questions()[0].text, Text("SettingsDirectoryForm", "_QuitWithoutLocation"));
    EXPECT_FALSE(fs::exists(shared));
    EXPECT_FALSE(fs::exists(mine));
}

TEST_F(FirstStartDialogs, EachChoiceShowsItsFolderAndOneThatCannotBeCreatedIsDisabledWithTheReason) {
    struct Case {
        const char* name;
        std::function<void()> block;  // what stands in the way of the shared documents' folders
        // This is the folder whose creation fails, not the file in the way. With a file at
        // "shared" the dialog names "shared/Tesval", and with one at "IxoDB30" it names that
        // deeper folder.
        std::string blocked;          // the folder the dialog names
    };
    const Case cases[] = {
        {"a file in place of the documents folder", [&] { WriteFileBytes(dir.File("shared"), ""); },
         shared + "Tesval"},
        {"a file in place of the base folder",
         [&] {
             fs::create_directories(shared);
             WriteFileBytes(shared + "Tesval", "");
         },
         shared + "Tesval"},
        {"a file in place of the database folder",
         [&] {
             fs::create_directories(shared + "Tesval");
             WriteFileBytes(shared + "Tesval/IxoDB30", "");
         },
         shared + "Tesval/IxoDB30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all copes with a file, a folder tree or nothing at all, so it clears whatever the
        // previous case left under this name.
        fs::remove_all(dir.File("shared"));
        c.block();
        // The obstacle has to be in place before this line, because the state of the choices is
        // checked right after construction, without showing the form.
        TSettingsDirectoryForm form(nullptr);
        EXPECT_FALSE(Item(form, 0)->isEnabled());
        EXPECT_TRUE(Item(form, 1)->isChecked());
        // All three cases expect the same reason, ENOTDIR, also where the file bears the very name
        // of the folder to be created.
        EXPECT_EQ(FolderShown(form, 0), FormatText(Text("SettingsDirectoryForm", "_FolderUnusable"),
                                                   {c.blocked, std::generic_category().message(ENOTDIR)}));
        EXPECT_EQ(FolderShown(form, 1), mine);
        form.OkButtonClick();
        EXPECT_EQ(form.GetDirectory(), mine);
    }
    fs::remove_all(dir.File("shared"));
    // With the obstacle gone, a new form offers the shared documents again and preselects them.
    // Item 1 was preselected above only because item 0 was disabled.
    TSettingsDirectoryForm usable(nullptr);
    EXPECT_TRUE(Item(usable, 0)->isEnabled());
    EXPECT_TRUE(Item(usable, 0)->isChecked());
    EXPECT_EQ(FolderShown(usable, 0), shared + "Tesval/");
}

TEST_F(FirstStartDialogs, AFolderThatCannotBeCreatedOnOkIsNamedAndTheDialogStaysForAnotherChoice) {
    ScriptedModalRunner dialogs;
    bool stayedOpen = false;
    // The first OK fails on the file placed just before it. The dialog must then disable item 0
    // and move the choice to item 1 by itself, so that the second OK succeeds without another
    // selection.
    dialogs.steps.push_back([&](QDialog& d) {
        fs::create_directories(shared);
        WriteFileBytes(shared + "Tesval", "");  // appears after the dialog looked
        d.findChild<QPushButton*>("OkButton")->click();
        stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
        EXPECT_FALSE(Item(d, 0)->isEnabled());
        EXPECT_TRUE(Item(d, 1)->isChecked());
        d.findChild<QPushButton*>("OkButton")->click();
    });
    WindowContext context;
    EXPECT_EQ(RunSettingsDirectory(context), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(context.directory, mine);
    const auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // Only the folder name is looked for, which leaves the wording of the message free to change.
    EXPECT_NE(messages[0].text.find(shared + "Tesval"), std::string::npos);
}

TEST_F(FirstStartDialogs, AMovedSettingsRootHoldsBothChoices) {
    // This replaces the fixture's variable for the length of the test. Item 0 then resolves to
    // "Tesval/" below the settings root, and GetSettingsDirectory still reports it as location 0.
    ScopedEnv noCommon{"TESVAL_COMMON_DOCUMENTS_DIR", ""};
    EXPECT_EQ(Choose(0), mine + "Tesval/");
    EXPECT_TRUE(fs::is_directory(mine + "Tesval/Tesval Test Software"));
    std::string settings;
    EXPECT_EQ(Settings::GetSettingsDirectory(settings), 0);
    EXPECT_EQ(settings, mine + "Tesval/Tesval Test Software");
}

TEST_F(FirstStartDialogs, TheSettingsDirectoryDialogIsTranslatedAndFitsItsTexts) {
    TSettingsDirectoryForm form(nullptr);
    EXPECT_EQ(form.windowTitle().toStdString(), Text("SettingsDirectoryForm", "Caption"));
    EXPECT_EQ(form.findChild<QRadioButton*>("LocationRadioGroupItem1")->text().toStdString(),
              Text("SettingsDirectoryForm", "Location1"));
    EXPECT_TRUE(form.findChild<QRadioButton*>("LocationRadioGroupItem0")->isChecked());
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "settings-directory", QSize(322, 150)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << "pt: " << shot.clipped.front();
}

// Adds an existing settings file in the user's own location. The base SetUp runs first because the
// expected captions depend on its catalogue, and the folder and file must exist before Load is
// called.
class WelcomeScreen : public FirstStartDialogs {
protected:
    void SetUp() override {
        FirstStartDialogs::SetUp();
        fs::create_directories(mine + "Tesval Test Software");
        WriteFileBytes(mine + "Tesval Test Software/Settings.ini", "[General]\nWelcoming Screen=1\n");
        Settings::Instance().Load();
        ASSERT_TRUE(Settings::Instance().WelcomingScreen);
    }
    // Reads the file itself and not the Settings object, so a test can tell a saved value from one
    // that only changed in memory.
    std::string SavedSettings() const { return ReadFileBytes(mine + "Tesval Test Software/Settings.ini"); }
    void Click(QWidget* label) {
        // A release without a preceding press is enough to trigger these labels. sendEvent
        // delivers before it returns, so the event can live on the stack.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    }

    RecordingShell shell;
    ScriptedUiServices ui;
};

TEST_F(WelcomeScreen, CloseSwitchesTheScreenOffOnlyWhenTheBoxIsTicked) {
    TWelcomeScreenForm form(nullptr, shell, ui);
    form.show();
    form.findChild<QPushButton*>("StartSpeedButton")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Settings::Instance().WelcomingScreen);
    EXPECT_NE(SavedSettings().find("Welcoming Screen=1"), std::string::npos);

    form.show();
    // Ticking the box turns the screen off, although its object name suggests the opposite:
    // WelcomingScreen becomes false.
    form.findChild<QCheckBox*>("ShowCheckBox")->setChecked(true);
    form.findChild<QPushButton*>("StartSpeedButton")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Settings::Instance().WelcomingScreen);
    // Loading again replaces the value in memory with the one on disk, which proves that closing
    // the form also saved it.
    Settings::Instance().Load();
    EXPECT_FALSE(Settings::Instance().WelcomingScreen);
    Settings::Instance().WelcomingScreen = false;
}

TEST_F(WelcomeScreen, TheManualLinkFollowsTheFirstLineAndSaysWhenTheManualIsMissing) {
    TWelcomeScreenForm form(nullptr, shell, ui);
    auto* how1 = form.findChild<QLabel*>("How1Label");
    auto* manual = form.findChild<QLabel*>("ManualLabel");
    // The position is checked with the translated text and with 200 characters, so a fixed offset
    // for the link would fail in the second round.
    for (const QString& text : {how1->text(), QString(200, 'x')}) {
        how1->setText(text);
        // The form keeps at least 692 pixels and grows to the label's wanted width plus 600, which
        // leaves room for the link behind the long text.
        form.resize(std::max(692, how1->sizeHint().width() + 600), 415);
        form.show();
        // Pending layout events have to be handled before the positions are read.
        QApplication::processEvents();
        EXPECT_EQ(manual->x(), how1->x() + how1->width() + 1);
        EXPECT_EQ(manual->y(), how1->y());
    }
    // The shell now reports the file as missing. The attempt is still recorded, so one opened path
    // and one message box are expected.
    shell.answer = ShellOpener::kFileNotFound;
    Click(manual);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, Text("WelcomeScreenForm", "_ManualNotFound"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], Paths::Join(Paths::ProgramFolder(), "Tesval Manual.pdf"));
}

TEST_F(WelcomeScreen, AnEmptyWebAddressHidesItsLabel) {
    TWelcomeScreenForm hidden(nullptr, shell, ui, "");
    // isHidden is used because neither form is ever shown: isVisible would be false for both,
    // while isHidden tells whether the label itself was hidden.
    EXPECT_TRUE(hidden.findChild<QLabel*>("WebAddressLabel")->isHidden());
    TWelcomeScreenForm shown(nullptr, shell, ui, "https://www.example.com/");
    QLabel* label = shown.findChild<QLabel*>("WebAddressLabel");
    EXPECT_FALSE(label->isHidden());
    Click(label);
    EXPECT_EQ(shell.webAddresses, std::vector<std::string>{"https://www.example.com/"});
}

TEST_F(WelcomeScreen, IsTranslatedStaysOnTopAndFitsItsTexts) {
    TWelcomeScreenForm form(nullptr, shell, ui);
    EXPECT_EQ(form.windowTitle().toStdString(), Text("WelcomeScreenForm", "Caption"));
    EXPECT_EQ(form.findChild<QLabel*>("How4Label")->text().toStdString(), Text("WelcomeScreenForm", "How4Label"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(251, 251, 251));
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "welcome-screen", QSize(692, 415)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << "pt: " << shot.clipped.front();
}

}  // namespace
