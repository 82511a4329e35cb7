// The main window's commands. Each one that opens a window frames it the same
// way: stop the ergometer search, check the person and the ergometer, open the
// window, show the person again and restart the search.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <new>

#include "app/ui/TesvalMainForm.h"
#include "base/Paths.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/UiServices.h"
#include "base/ui/WaitCursor.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/DeviceSearch.h"

namespace {

// The remote-support tool in the program folder's "Support" folder.
const char* const kSupportTool = "Support/Tesval Support.exe";

}  // namespace

// Runs a command's lambda and deals with what it throws. Running out of memory ends in
// MemoryError, and any other exception goes on to the caller. Calls with a member function pointer
// pick the plain overload, which is the outer guard for menu entries and tool buttons. As this
// template is defined here, commands that pass it a lambda have to stay in this file.
template <class Body>
void TTesvalMainForm::RunCommand(Body body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        MemoryError();
    } catch (...) {
        // The body may have stopped the search before it threw, and its own restart was then
        // skipped. The restart also runs for bodies that never stopped the search, such as the one
        // for the About window.
        StartDeviceSearch();
        // Passes the same exception on; for a menu entry or tool button it ends in AppException.
        throw;
    }
}

// Stores first, then updates: the button takes its caption and icon from the stored kind.
void TTesvalMainForm::SetTestKind(LastTest kind) {
    Settings::Instance().SetLastTestType(kind);
    UpdateAerobicTestsButton();
}

// Commands that stopped the search pass true, so that a missing person does not leave it stopped.
// TestAddManuallyItemClick never stops it and passes false.
bool TTesvalMainForm::PersonCheck(bool restartOnFailure) {
    if (SelectedPerson()) return true;
    services_.ui.ShowMessage(TextCtrl::Instance().GetText("TesvalMainForm", "_SelectTestPerson"));
    if (restartOnFailure) StartDeviceSearch();
    return false;
}

// Reports a failure to the user itself but leaves the search alone: the caller stops it beforehand
// and restarts it when this returns false.
bool TTesvalMainForm::CheckErgometerConnection() {
    const std::string port = Settings::Instance().GetComPortName();
    // Finding the model may ask a silent ergometer for seconds.
    WaitCursor asking(services_.ui);
    if (services_.ergometers.ErgometerAnswers(port)) return true;
    // A port the system refuses is no matter of cables or power.
    const std::string refusal = services_.ergometers.OpenRefusal(port);
    // The wait cursor ends before the message, so that it does not stay up while the user reads
    // it. On success the early return ends its scope instead.
    asking.End();
    // An empty refusal means the port gave no reason of its own, so the general connection text is
    // shown.
    services_.ui.ShowMessage(refusal.empty() ? TextCtrl::Instance().GetText("TesvalErrors", "_ConnectionFailed")
                                             : refusal);
    return false;
}

// The person is looked up at the moment of opening and is null when none is selected, which
// commands without a PersonCheck, such as calibration, have to allow for. The result is the
// window's dialog code; MultiToolButtonClick is the caller that uses it.
int TTesvalMainForm::OpenWindow(AppWindow window, bool owned) {
    WindowContext context;
    context.mainWindow = this;
    context.owner = owned ? this : nullptr;
    context.person = SelectedPerson();
    return services_.windows.Run(window, context);
}

// Looks the person up again by the selected id instead of reusing the pointer given to the window,
// because a reload in between may have replaced the record.
void TTesvalMainForm::RefreshPerson() {
    if (browser_) browser_->ShowPerson(SelectedPerson());
}

void TTesvalMainForm::ShowNewTests() {
    if (browser_) browser_->ShowSelectionAgain();
}

// Shared course of the tests that differ just in a few steps. Fields that a caller leaves out of
// its braces take the defaults of TestWindowSteps, so changing a default changes several tests at
// once. Each early return after the stop has to restart the search.
void TTesvalMainForm::RunTestWindow(const TestWindowSteps& steps) {
    RunCommand([&] {
        StopDeviceSearch();
        // The kind is stored before the person is checked. Choosing WHO with nobody selected still
        // turns the aerobic button to WHO, then shows the message and restarts the search.
        SetTestKind(steps.kind);
        if (!PersonCheck(true)) return;
        if (steps.rememberPerson) AddLastUsedPerson();
        // The search is already stopped here, so it does not compete with this check for the port.
        if (steps.checkConnection && !CheckErgometerConnection()) {
            StartDeviceSearch();
            return;
        }
        OpenWindow(steps.window, steps.ownedByMain);
        if (steps.refreshBeforeRestart) {
            RefreshPerson();
            StartDeviceSearch();
        } else {
            StartDeviceSearch();
            RefreshPerson();
        }
    });
}

// Of the tests run this way, this is the one that asks to be owned by the main window and to add
// the person to the last used ones.
void TTesvalMainForm::TestAstrandItemClick() {
    RunTestWindow({.kind = LastTest::Astrand,
                   .window = AppWindow::AstrandTest,
                   .ownedByMain = true,
                   .rememberPerson = true});
}

void TTesvalMainForm::TestWhoItemClick() {
    RunTestWindow({.kind = LastTest::WHO, .window = AppWindow::WhoTest});
}

void TTesvalMainForm::TestYMCAItemClick() {
    RunTestWindow({.kind = LastTest::YMCA, .window = AppWindow::YmcaTest});
}

void TTesvalMainForm::TestCustomItemClick() {
    // The custom protocols' entry checks the connection before each test it runs.
    RunTestWindow(
        {.kind = LastTest::Custom, .window = AppWindow::CustomProtocolList, .checkConnection = false});
}

void TTesvalMainForm::TestManualItemClick() {
    RunTestWindow({.kind = LastTest::Manual, .window = AppWindow::ManualTest, .refreshBeforeRestart = false});
}

void TTesvalMainForm::TestPCWItemClick() {
    RunTestWindow({.kind = LastTest::PWC, .window = AppWindow::PwcTest, .refreshBeforeRestart = false});
}

// Expects a stopped search and a checked person from its callers, and restarts the search itself.
// Callers must therefore not restart it again after this returns.
void TTesvalMainForm::RunIncrementalTest() {
    WindowContext list;
    list.mainWindow = this;
    list.person = SelectedPerson();
    list.showRun = true;
    // The context works both ways: the list window leaves the chosen protocol in it, which is read
    // only after the window was accepted.
    if (services_.windows.Run(AppWindow::IncrementalProtocolList, list) == QDialog::Accepted) {
        WindowContext run;
        run.mainWindow = this;
        run.owner = this;
        // Looked up afresh, so no person pointer is carried across the time the list was open.
        run.person = SelectedPerson();
        run.protocol = list.protocol;
        services_.windows.Run(AppWindow::IncrementalTest, run);
    }
    // Reached after a cancelled list as well as after a test, so both ways end with the search
    // running.
    StartDeviceSearch();
    RefreshPerson();
}

void TTesvalMainForm::TestIncrementalItemClick() {
    RunCommand([&] {
        StopDeviceSearch();
        SetTestKind(LastTest::Incremental);
        if (!PersonCheck(true)) return;
        RunIncrementalTest();
    });
}

// Shares the list and the test with TestIncrementalItemClick, but checks the ergometer first and
// leaves the stored test kind as it is.
void TTesvalMainForm::RampToolButtonClick() {
    RunCommand([&] {
        StopDeviceSearch();
        if (!PersonCheck(true)) return;
        if (!CheckErgometerConnection()) {
            StartDeviceSearch();
            return;
        }
        RunIncrementalTest();
    });
}

void TTesvalMainForm::IncrementalProtocolsMenuItemClick() {
    RunCommand([&] {
        StopDeviceSearch();
        WindowContext list;
        list.mainWindow = this;
        // Here the list is opened without its run option, so no person is needed and no test
        // follows.
        list.showRun = false;
        services_.windows.Run(AppWindow::IncrementalProtocolList, list);
        StartDeviceSearch();
    });
}

void TTesvalMainForm::TestAddManuallyItemClick() {
    RunCommand([&] {
        if (!PersonCheck(false)) return;
        OpenWindow(AppWindow::AddTest, true);
        RefreshPerson();
    });
}

// Unlike RunTestWindow, this stores no test kind and asks for no connection check, so the aerobic
// button keeps its caption.
void TTesvalMainForm::RunGuidedTest(AppWindow window) {
    RunCommand([&] {
        StopDeviceSearch();
        if (!PersonCheck(true)) return;
        OpenWindow(window, false);
        StartDeviceSearch();
        RefreshPerson();
    });
}

void TTesvalMainForm::TesvalR20AstrandMenuItemClick() { RunGuidedTest(AppWindow::R20AstrandTest); }

void TTesvalMainForm::TesvalR20WhoTestMenuItemClick() { RunGuidedTest(AppWindow::R20WhoTest); }

void TTesvalMainForm::TesvalR20YmcaMenuItemClick() { RunGuidedTest(AppWindow::R20YmcaTest); }

void TTesvalMainForm::TesvalR40EMenuItemClick() { RunGuidedTest(AppWindow::R40Test); }

void TTesvalMainForm::AnaerobicTestToolButtonClick() {
    RunCommand([&] {
        StopDeviceSearch();
        if (!PersonCheck(true)) return;
        // Stopped only once a person is certain: the early return above leaves the timer running.
        triggerTimer_.stop();
        OpenWindow(AppWindow::AnaerobicTest, false);
        StartDeviceSearch();
        RefreshPerson();
        triggerTimer_.start();
    });
}

void TTesvalMainForm::MultiToolButtonClick() {
    RunCommand([&] {
        StopDeviceSearch();
        // Takes every exception from the opening, so that control goes on to the restart below.
        // Let through, it would reach RunCommand, which would pass it on instead of showing this
        // message.
        try {
            // A test that opened runs on after this command and owns its
            // ports until it ends; it resumes the search then.
            if (OpenWindow(AppWindow::MultiErgometer, false) == QDialog::Accepted) return;
        } catch (...) {
            services_.ui.ShowMessage(TextCtrl::Instance().GetText("TesvalMainForm", "_ErrorMultibikeProcessing"));
        }
        // Reached when the window was cancelled or failed to open. An accepted window has returned
        // above with the search still stopped.
        StartDeviceSearch();
    });
}

void TTesvalMainForm::RunWithSearchStopped(AppWindow window) {
    RunCommand([&] {
        StopDeviceSearch();
        OpenWindow(window, false);
        StartDeviceSearch();
    });
}

void TTesvalMainForm::CalibrateMenuItemClick() { RunWithSearchStopped(AppWindow::Calibration); }

void TTesvalMainForm::TerminalMenuItemClick() { RunWithSearchStopped(AppWindow::Terminal); }

// The exchange needs the port to itself: a search polling it would take its answers.
void TTesvalMainForm::CmdTypeItemClick() { RunWithSearchStopped(AppWindow::CommandType); }

void TTesvalMainForm::FilePrintSetupItemClick() { RunWithSearchStopped(AppWindow::PrinterSettings); }

void TTesvalMainForm::FileSettingsItemClick() { OpenSettings(false); }

void TTesvalMainForm::FirstStartSettings() { OpenSettings(true); }

// The first start and the menu command share this path and differ in the context flag and in who
// restarts the search.
void TTesvalMainForm::OpenSettings(bool firstStart) {
    RunCommand([&] {
        StopDeviceSearch();
        WindowContext context;
        context.mainWindow = this;
        context.person = SelectedPerson();
        context.firstStart = firstStart;
        if (services_.windows.Run(AppWindow::Settings, context) == QDialog::Accepted) {
            // Accepted settings can change what the texts and the aerobic button show, so both the
            // window and its browser are labelled again.
            TranslateForm();
            if (browser_) browser_->TranslateForm();
        }
        // At the first start the start-up starts the search once all its dialogs are done.
        if (!firstStart) StartDeviceSearch();
    });
}

void TTesvalMainForm::HelpAboutItemClick() {
    RunCommand([&] { OpenWindow(AppWindow::About, true); });
}

void TTesvalMainForm::ImportOldDatabase() { OpenWindow(AppWindow::OldDatabaseImport, true); }

// The caller owns and fills the context. It goes in by reference, so what the window writes into
// it is there for the caller afterwards.
int TTesvalMainForm::RunSyncDatabases(WindowContext& context) {
    context.mainWindow = this;
    return services_.windows.Run(AppWindow::SyncDatabases, context);
}

void TTesvalMainForm::FileImportItemClick() { ImportOldDatabase(); }

void TTesvalMainForm::OpenAnalysisWindow(AnalysisWindow window, WindowContext& context) {
    context.owner = this;
    context.mainWindow = this;
    services_.windows.Run(AppWindowOf(window), context);
}

void TTesvalMainForm::OpenInProgramFolder(const std::string& file, const std::string& missingText) {
    // The leading "::" selects the free function. Without it, the member of the same name would
    // hide it and the call would not compile.
    if (!::OpenInProgramFolder(services_.shell, file)) services_.ui.ShowMessage(missingText);
}

void TTesvalMainForm::ServiceProgramMenuItemClick() {
    OpenInProgramFolder("R60E Service.exe", TextCtrl::Instance().GetText("TesvalMainForm", "_ServiceNotFound"));
}

void TTesvalMainForm::LaunchSupportMenuItemClick() {
    OpenInProgramFolder(kSupportTool, TextCtrl::Instance().GetText("TesvalMainForm", "_SupportNotFound"));
}

void TTesvalMainForm::HelpContentsItemClick() {
    OpenInProgramFolder("Tesval Manual.pdf", TextCtrl::Instance().GetText("TesvalMainForm", "_ManualNotFound"));
}

void TTesvalMainForm::FileChangeItemClick() {
    if (browser_) browser_->ChangeDatabase();
}

void TTesvalMainForm::FileSynchronizeItemClick() {
    if (browser_) browser_->SynchronizeDatabases();
}

// close() goes through the window's close event, just as the title bar's close button does.
void TTesvalMainForm::FileExitItemClick() { close(); }

void TTesvalMainForm::HomeToolButtonClick() {
    if (browser_) browser_->ShowQuickStart();
}

void TTesvalMainForm::AddGroupToolButtonClick() {
    // The flag tells adding from editing: true for a new group, false for the selected one.
    // EditPerson uses it in the same way.
    if (browser_) browser_->EditGroup(true);
}

void TTesvalMainForm::EditGroupToolButtonClick() {
    if (browser_) browser_->EditGroup(false);
}

void TTesvalMainForm::AddPersonToolButtonClick() {
    if (browser_) browser_->EditPerson(true);
}

void TTesvalMainForm::EditPersonToolButtonClick() {
    if (browser_) browser_->EditPerson(false);
}

void TTesvalMainForm::RemoveToolButtonClick() {
    if (browser_) browser_->RemoveSelected();
}

void TTesvalMainForm::AnalyseToolButtonClick() {
    if (browser_) browser_->AnalyzeSelectedTests();
}

void TTesvalMainForm::CompareToolButtonClick() {
    if (!browser_) return;
    // The clicked button is handed to the menu. Called directly rather than through a signal,
    // sender() is null and so is the button.
    auto* button = qobject_cast<QWidget*>(sender());
    switch (browser_->ShownContents()) {
        case MainBrowser::Contents::PersonsOfGroup: browser_->PopupGroupCompareMenu(button); break;
        case MainBrowser::Contents::TestsOfPerson: browser_->PopupPersonCompareMenu(button); break;
        case MainBrowser::Contents::Container: browser_->PopupContainerCompareMenu(button); break;
        default: break;
    }
}

// Runs before the popup appears. A click on a checkable entry flips just that entry's mark, so
// both marks are set again from toolBarFlat_ each time.
void TTesvalMainForm::ToolBarPopupMenuPopup() {
    Item("NormalButtonsItem")->setChecked(!toolBarFlat_);
    Item("FlatButtonsItem")->setChecked(toolBarFlat_);
}

void TTesvalMainForm::NormalButtonsItemClick() { SetToolBarFlat(false); }

void TTesvalMainForm::FlatButtonsItemClick() { SetToolBarFlat(true); }

void TTesvalMainForm::AerobicTestsToolButtonClick() {
    // toStdString() gives UTF-8, so Åstrand can be compared by its bytes. The first match wins,
    // and a caption that matches nothing, such as one in another language, starts no test.
    const std::string caption = Button("AerobicTestsToolButton")->text().toStdString();
    const TextCtrl& texts = TextCtrl::Instance();
    if (caption == "\xC3\x85strand")
        TestAstrandItemClick();
    else if (caption == "WHO")
        TestWhoItemClick();
    else if (caption == "YMCA")
        TestYMCAItemClick();
    else if (caption == texts.GetText("TesvalMainForm", "_Custom"))
        TestCustomItemClick();
    else if (caption == texts.GetText("TesvalMainForm", "_Manual"))
        TestManualItemClick();
    else if (caption == "PWC")
        TestPCWItemClick();
    else if (caption == texts.GetText("TesvalMainForm", "_Incremental"))
        TestIncrementalItemClick();
}
