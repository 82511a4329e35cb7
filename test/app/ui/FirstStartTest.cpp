// The first start of a user without any rights outside the own home, who
// accepts every dialog's default with Enter.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <map>

#include "StartedMainFormFixture.h"
#include "app/ui/SettingsForm.h"
#include "browser/ui/SettingsDirectoryForm.h"
#include "support/FileModes.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedUmask.h"
#include "support/ui/ScriptedModalRunner.h"

namespace fs = std::filesystem;

namespace {

void PressEnter(QDialog& dialog) {
    QApplication::setActiveWindow(&dialog);
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

class FirstStart : public MainFormStartup {
protected:
    void SetUp() override {
        MainFormStartup::SetUp();
        onOpen = nullptr;
        windows.Register(AppWindow::SettingsDirectory, RunSettingsDirectory);
        windows.Register(AppWindow::Settings, [this](WindowContext& c) { return RunSettings(c, windows); });
        // The folder shared by all users cannot be made: a file stands in its place.
        WriteFileBytes(shared_, "");
        for (int i = 0; i < 4; ++i) dialogs.steps.push_back(PressEnter);
    }

    TempDir home_;
    const std::string shared_ = home_.File("shared");
    const std::string documents_ = home_.File("home/Documents/");
    ScopedEnv homeEnv_{"HOME", home_.File("home")};
    ScopedEnv noDocuments_{"XDG_DOCUMENTS_DIR", ""};
    ScopedEnv noRoot_{"TESVAL_SETTINGS_ROOT", ""};
    ScopedEnv sharedEnv_{"TESVAL_COMMON_DOCUMENTS_DIR", shared_};
    static std::vector<std::string> Tree(const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found.push_back(fs::relative(entry.path(), folder).string());
        std::sort(found.begin(), found.end());
        return found;
    }

    ScopedUmask umask_{022};
    ScriptedModalRunner dialogs;
    RecordingPrompts prompts;
};

TEST_F(FirstStart, EnterThroughEveryDialogReachesTheMainWindowWithEverythingUnderTheHome) {
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);

    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SettingsDirectoryForm", "SettingsForm"}));
    const std::string settings = documents_ + "Tesval/Tesval Test Software/Settings.ini";
    const std::string database = documents_ + "Tesval/IxoDB30/ixo.s3db";
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_TRUE(fs::is_regular_file(database));
    EXPECT_EQ(AttachedPath(), database);
    EXPECT_NE(ReadFileBytes(settings).find("Optional Path=" + database), std::string::npos);
    EXPECT_NE(form->Browser(), nullptr);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(fs::is_regular_file(shared_));
    // The user's own place is the user's: the umask alone gives the modes.
    EXPECT_EQ(ModesBelow(documents_), (std::map<std::string, std::string>{
                                          {"Tesval", "755"},
                                          {"Tesval/IxoDB30", "755"},
                                          {"Tesval/IxoDB30/ixo.s3db", "644"},
                                          {"Tesval/Tesval Test Software", "755"},
                                          {"Tesval/Tesval Test Software/Settings.ini", "644"}}));
}

// What the ports have to tell (here a port the user may not open) comes after the first start's
// dialogs, the settings folder and then Settings, never over them, and then every time.
TEST_F(FirstStart, APortRefusedToTheUserIsSaidAfterTheFirstStartsDialogs) {
    const std::string refusal = "COM9 (/dev/ttyUSB0) cannot be opened: permission denied";
    ergometers.portNotices = {refusal};
    std::vector<size_t> boxesDuringDialogs;
    for (auto& step : dialogs.steps)
        step = [this, &boxesDuringDialogs, enter = step](QDialog& dialog) {
            // The ticks that a few seconds in the dialog bring, as far as the search's timer runs.
            for (int tick = 0; tick < 3 && SearchEnabled(); ++tick) form->ConnectionSearchTimerTimer();
            boxesDuringDialogs.push_back(ui.boxes.size());
            enter(dialog);
        };
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SettingsDirectoryForm", "SettingsForm"}));
    EXPECT_EQ(boxesDuringDialogs, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(ergometers.searchesStarted, 0);

    ASSERT_TRUE(SearchEnabled());
    form->ConnectionSearchTimerTimer();
    form->ConnectionSearchTimerTimer();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{refusal});
}

TEST_F(FirstStart, ChoicesRememberedOnTheWayLeaveTheProgramFolderAsShipped) {
    const auto shipped = Tree(programDir_.path());
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    Activate("TestWhoItem");  // remembered as the last test kind even without a person
    EXPECT_EQ(Tree(programDir_.path()), shipped);
    Settings::Instance().Load();
    EXPECT_EQ(Settings::Instance().LastTestType, 3);
}

TEST_F(FirstStart, QuittingAtTheLocationCreatesNothingAndEndsTheStart) {
    dialogs.steps.clear();
    dialogs.steps.push_back([](QDialog& d) { d.reject(); });
    prompts.ScriptYesNo({true});
    const std::string before = AttachedPath();
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Terminate);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"SettingsDirectoryForm"});
    EXPECT_FALSE(fs::exists(documents_));
    EXPECT_EQ(AttachedPath(), before);
}

TEST_F(FirstStart, TheSettingsDialogSaysItIsTheFirstStartsSetUp) {
    QString firstLine;
    dialogs.steps[1] = [&](QDialog& d) {
        auto* label = d.findChild<QLabel*>("FirstStartLabel");
        if (label && label->isVisible()) firstLine = label->text();
        PressEnter(d);
    };
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(firstLine.toStdString(), Text("SettingsForm", "FirstStartLabel"));

    TSettingsForm later(nullptr, windows);
    EXPECT_TRUE(later.findChild<QLabel*>("FirstStartLabel")->isHidden());
}

// A lab machine whose shared documents folder is there: Enter takes the
// recommended place of all users.
class FirstStartForAllUsers : public FirstStart {
protected:
    void SetUp() override {
        FirstStart::SetUp();
        fs::remove(shared_);
        fs::create_directory(shared_);
    }
    const std::string settings_ = shared_ + "/Tesval/Tesval Test Software/Settings.ini";
};

TEST_F(FirstStartForAllUsers, EveryFolderAndFileItMakesThereIsWritableForTheGroup) {
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"SettingsDirectoryForm", "SettingsForm"}));
    EXPECT_EQ(AttachedPath(), shared_ + "/Tesval/IxoDB30/ixo.s3db");
    EXPECT_EQ(ModesBelow(shared_), (std::map<std::string, std::string>{
                                       {"Tesval", "2775"},
                                       {"Tesval/IxoDB30", "2775"},
                                       {"Tesval/IxoDB30/ixo.s3db", "664"},
                                       {"Tesval/Tesval Test Software", "2775"},
                                       {"Tesval/Tesval Test Software/Settings.ini", "664"}}));
    EXPECT_FALSE(fs::exists(documents_));
}

TEST_F(FirstStartForAllUsers, ASeedSettingsFileCopiedInIsWritableForTheGroupWhateverItsOwnMode) {
    const std::string seed = currentDir_.File("Settings.ini");
    WriteFileBytes(seed, "[Settings]\nUserName=Seeded\n");
    fs::permissions(seed, fs::perms(0600));
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"SettingsDirectoryForm"});
    EXPECT_EQ(ModesBelow(shared_ + "/Tesval/Tesval Test Software"),
              (std::map<std::string, std::string>{{"Settings.ini", "664"}}));
    EXPECT_EQ(ReadFileBytes(settings_).rfind("[Settings]\nUserName=Seeded\n", 0), 0u);
    EXPECT_EQ(Settings::Instance().UserName, "Seeded");
}

}  // namespace
