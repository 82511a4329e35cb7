// The main window after a test started from a protocol list, as a user meets
// it: the list, the run window and the analysis run their own exec() loops as
// in the program (only the run window is built on the test's clock, over a
// simulated ergometer), and every click goes through the window system, where
// Qt drops it on a window that a modal window still blocks. Whatever way the
// run window closes, the main window takes clicks again, and so does the
// analysis that Analyze opened, which is the active window; the main window's
// close ends the program. The incremental list, which the main window runs
// before the run window, is the control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>
#include <vector>

#include "MainFormFixture.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/protocols/ui/CustomProtocolRunForm.h"
#include "exercise/protocols/ui/CustomProtocolWindows.h"
#include "exercise/protocols/ui/HowToDrawComingWorkload.h"
#include "exercise/protocols/ui/RampProtocolListModel.h"
#include "exercise/protocols/ui/RampTestForm.h"
#include "exercise/protocols/ui/RampWindows.h"
#include "exercise/protocols/ui/SelectProtForm.h"
#include "exercise/protocols/ui/SelectRampForm.h"
#include "support/ui/AnalysisOpenerReset.h"
#include "support/ui/ModalSteps.h"
#include "support/ui/RunWindowFixture.h"
#include "support/ui/WindowSystemInput.h"

namespace {

// The real main window over recording entries, but for the list's own and a
// run window the test drives; the run windows' Analyze opens the program's
// analysis windows.
template <class RunForm>
class MainWindowWithList : public RunWindowFixture<RunForm> {
protected:
    using Form = RunForm;

    MainWindowWithList() : RunWindowFixture<Form>(*ergosim::Profile::Named("v11"), 140) {}

    void SetUp() override {
        RunWindowFixture<Form>::SetUp();
        this->AddPerson({});
        this->dialogs.template On<TTestSettingsForm>([](TTestSettingsForm& form) {
            form.TagsRadioGroup->SetItemIndex(1);
            form.BorgRadioGroup->SetItemIndex(1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            form.CoolDownRadioGroup->SetItemIndex(1);
            return static_cast<int>(QDialog::Accepted);
        });
        for (int i = 0; i < kAppWindowCount; ++i) {
            const auto window = static_cast<AppWindow>(i);
            windows.Register(window, [this, window](WindowContext&) {
                opened.push_back(window);
                return static_cast<int>(QDialog::Accepted);
            });
        }
        programWindows.InstallRunWindowOpeners();
        ergometers.answers = true;
        mainForm =
            std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{mainUi, windows, shell, ergometers});
        mainForm->SetSelection(this->main.person->Group, this->main.person);
        mainForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
        blocking = std::make_unique<BlockingWatch>(*mainForm);
    }
    void CloseWindow() override {
        this->window.reset();
        blocking.reset();
        mainForm.reset();
        UninstallEveryAnalysisOpener();
    }

    // Runs the built run window with its own exec(), as its entry does.
    int ExecRunWindow(std::unique_ptr<Form> built) {
        this->window = std::move(built);
        this->window->SetDialogRunner(this->dialogs.Runner());
        const int result = this->window->exec();
        this->window.reset();
        return result;
    }

    // Starts a test, stops it after two seconds with this answer to whether to
    // store it, where the window asks, and runs until the window has ended the run.
    void RunAndStop(Form& run, bool store) {
        ASSERT_NO_FATAL_FAILURE(this->WaitForReadings(140));
        ASSERT_NO_FATAL_FAILURE(this->Start());
        this->Second();
        this->Second();
        this->prompts.ScriptYesNo({store});
        ASSERT_TRUE(ClickReaches(*run.StopSpeedButton));
        for (int i = 0; i < 30 && run.State() == TBaseTestForm::RunState::Running; ++i) this->Second();
        ASSERT_EQ(run.State(), TBaseTestForm::RunState::Finished);
    }

    // The analysis windows shown now.
    static std::vector<StoredTestAnalyzeForm*> ShownAnalyses() {
        std::vector<StoredTestAnalyzeForm*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* analysis = qobject_cast<StoredTestAnalyzeForm*>(w); analysis && analysis->isVisible())
                shown.push_back(analysis);
        return shown;
    }

    // A label of the window that a click on its middle meets, where a click does nothing.
    static QLabel* UncoveredLabel(QWidget& window) {
        for (QLabel* label : window.findChildren<QLabel*>()) {
            const QPoint middle = label->mapTo(&window, label->rect().center());
            if (label->isVisible() && !label->rect().isEmpty() && window.childAt(middle) == label)
                return label;
        }
        return nullptr;
    }

    // Whatever the way the list and the run window went: no window is left
    // blocked, a click on a tool button runs its command, and the main
    // window's close is accepted and ends the program.
    void ExpectTheMainWindowTakesClicksAndCloses() {
        EXPECT_GT(blocking->blocked, 0) << "the list blocked the main window while it was open";
        EXPECT_EQ(blocking->last, QEvent::WindowUnblocked);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        opened.clear();
        EXPECT_TRUE(ClickReaches(*mainForm->findChild<QToolButton*>("WHOToolButton")));
        EXPECT_EQ(opened, std::vector<AppWindow>{AppWindow::WhoTest});
        EXPECT_TRUE(mainForm->windowHandle()->close());
        EXPECT_EQ(mainUi.terminations, 1);
    }

    ScriptedUiServices mainUi;
    RecordingShell shell;
    FakeErgometers ergometers;
    WindowFactory windows;
    WindowFactory programWindows;
    std::vector<AppWindow> opened;
    std::unique_ptr<TTesvalMainForm> mainForm;
    std::unique_ptr<BlockingWatch> blocking;
    ModalSteps user;
};

// Test → Custom…: the list runs the test itself and comes back after it,
// unless the run window closed with OK.
class CustomListRow : public MainWindowWithList<TCustomProtocolRunForm> {
protected:
    using List = TSelectProtForm;
    static constexpr const char* kOpenButton = "CustomToolButton";
    static constexpr bool kListComesBack = true;

    void SetUp() override {
        MainWindowWithList::SetUp();
        dialogs.On<THowToDrawComingWorkload>([](THowToDrawComingWorkload& how) {
            how.OKbuttonClick();
            return static_cast<int>(QDialog::Accepted);
        });
        CIxoCustomProtocol protocol;
        protocol.Name = "Stairs";
        protocol.Creator = "Sue";
        protocol.Steps = {{60, 100}, {60, 150}};
        ASSERT_TRUE(GetDataManager()->AddCustomProtocol(protocol));
        protocolId_ = GetDataManager()->CustomProtocols().back().ID;
        windows.Register(AppWindow::CustomProtocolList, [this](WindowContext& context) {
            return RunCustomProtocolList(
                context, [this](WindowContext& run, const CIxoCustomProtocol& chosen) {
                    return ExecRunWindow(
                        std::make_unique<TCustomProtocolRunForm>(run, chosen, clock.Get(), dialogs.Runner()));
                });
        });
    }
    void ChooseAndRun(List& list) {
        list.SelectProtocol(protocolId_);
        ASSERT_TRUE(ClickReaches(*list.Button("RunBitBtn")));
    }
    // Back after a run: refreshed, nothing selected and nothing to run.
    static void ExpectRefreshed(List& list) {
        EXPECT_TRUE(list.ProtListView()->selectionModel()->selectedIndexes().isEmpty());
        EXPECT_TRUE(list.ProtNameEdit()->text().isEmpty());
        EXPECT_TRUE(list.ProtCreatorEdit()->text().isEmpty());
        EXPECT_TRUE(list.ProtInfoMemo()->toPlainText().isEmpty());
        EXPECT_FALSE(list.Button("RunBitBtn")->isEnabled());
    }
    static QWidget& CloseButton(List& list) { return *list.Button("CloseBitBtn"); }

private:
    int protocolId_ = -1;
};

// The incremental tool button: the list ends with the chosen protocol and the
// main window runs the test after it.
class IncrementalListRow : public MainWindowWithList<TRampTestForm> {
protected:
    using List = TSelectRampForm;
    static constexpr const char* kOpenButton = "RampToolButton";
    static constexpr bool kListComesBack = false;

    void SetUp() override {
        MainWindowWithList::SetUp();
        CIxoRampProtocol protocol;
        protocol.Name = "Steps of ten";
        protocol.StartWorkload = 35;
        protocol.StepDuration = 60;
        protocol.StepWorkload = 10;
        ASSERT_TRUE(GetDataManager()->AddRampProtocol(protocol));
        windows.Register(AppWindow::IncrementalProtocolList, RunIncrementalProtocolList);
        windows.Register(AppWindow::IncrementalTest, [this](WindowContext& context) {
            return ExecRunWindow(std::make_unique<TRampTestForm>(context, *context.protocol, clock.Get()));
        });
    }
    static void ChooseAndRun(List& list) {
        list.ContentsDrawTree()->setCurrentIndex(list.Model()->index(0, 0));
        ASSERT_TRUE(ClickReaches(*list.RunBitBtn()));
    }
    static void ExpectRefreshed(List&) {}
    static QWidget& CloseButton(List& list) { return *list.findChild<QPushButton*>("CloseBitBtn"); }
};

template <class Row>
class ClicksAfterTestLists : public Row {
protected:
    using List = typename Row::List;
    using Form = typename Row::Form;

    void ChooseInTheList() {
        this->user.template Then<List>([this](List& list) { this->ChooseAndRun(list); });
    }
    // Where the list comes back, it is refreshed and its Close ends it.
    void CloseTheListIfItComesBack() {
        if (!Row::kListComesBack) return;
        this->user.template Then<List>([](List& list) {
            Row::ExpectRefreshed(list);
            ASSERT_TRUE(ClickReaches(Row::CloseButton(list)));
        });
    }
    void OpenTheListAndGoThrough() {
        ASSERT_TRUE(ClickReaches(*this->mainForm->template findChild<QToolButton*>(Row::kOpenButton)));
        EXPECT_EQ(this->user.Left(), 0u) << "steps the windows never came for";
    }
};

using ListRows = ::testing::Types<CustomListRow, IncrementalListRow>;
TYPED_TEST_SUITE(ClicksAfterTestLists, ListRows);

}  // namespace

// The title bar's ×: the window system asks the window's QWindow to close.
TYPED_TEST(ClicksAfterTestLists, TheRunWindowClosedBeforeATest) {
    using Form = typename TestFixture::Form;
    this->ChooseInTheList();
    this->user.template Then<Form>([](Form& run) { EXPECT_TRUE(run.windowHandle()->close()); });
    this->CloseTheListIfItComesBack();
    this->OpenTheListAndGoThrough();
    this->ExpectTheMainWindowTakesClicksAndCloses();
}

// The custom window asks whether to store the stopped test and is told No; the
// incremental window's Stop ends its test as it should and stores it.
TYPED_TEST(ClicksAfterTestLists, TheRunWindowClosedAfterAStop) {
    using Form = typename TestFixture::Form;
    this->ChooseInTheList();
    this->user.template Then<Form>([this](Form& run) {
        ASSERT_NO_FATAL_FAILURE(this->RunAndStop(run, false));
        EXPECT_TRUE(run.windowHandle()->close());
    });
    this->CloseTheListIfItComesBack();
    this->OpenTheListAndGoThrough();
    this->ExpectTheMainWindowTakesClicksAndCloses();
}

// Analyze closes the run window with OK: the list does not come back, and the
// analysis it opened is the active window and takes clicks.
TYPED_TEST(ClicksAfterTestLists, AnalyzeAfterAStoredStop) {
    using Form = typename TestFixture::Form;
    this->ChooseInTheList();
    this->user.template Then<Form>([this](Form& run) {
        ASSERT_NO_FATAL_FAILURE(this->RunAndStop(run, true));
        ASSERT_TRUE(run.IsAnalysisAllowed());
        ASSERT_TRUE(ClickReaches(*run.AnalyzeSpeedButton));
    });
    this->OpenTheListAndGoThrough();
    const auto analyses = this->ShownAnalyses();
    ASSERT_EQ(analyses.size(), 1u);
    EXPECT_EQ(QApplication::activeWindow(), analyses[0]);
    QLabel* label = this->UncoveredLabel(*analyses[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(ClickReaches(*label));
    this->ExpectTheMainWindowTakesClicksAndCloses();
}
