/*
 * Runs the main window's commands through their menu items and tool buttons and checks what each
 * one does around the window it opens. Scripted services take the place of message boxes, windows,
 * shell and ergometer, and record the calls; the hooks onOpen and onAsk look at the state in the
 * middle of a command. A table of test commands drives several cases: person needed, connection
 * checked, windows opened, device search stopped and started again. The other cases cover
 * failures, the wait cursor, printing and export, shell files, settings and exit.
 */
#include <QWidget>
#include <new>

#include "StartedMainFormFixture.h"
#include "app/ui/TesvalApplication.h"
#include "base/TextFormat.h"
#include "support/RecordingPrompts.h"
#include "support/ui/EventWait.h"

namespace {

class MainFormCommands : public MainFormFixture {};

// The names serve as compared values as well as failure texts. Windows without a case all become
// "other" and would compare equal, so a window added to kTestCommands needs its own case here.
const char* Name(AppWindow w) {
    switch (w) {
        case AppWindow::AstrandTest: return "AstrandTest";
        case AppWindow::WhoTest: return "WhoTest";
        case AppWindow::YmcaTest: return "YmcaTest";
        case AppWindow::CustomProtocolList: return "CustomProtocolList";
        case AppWindow::ManualTest: return "ManualTest";
        case AppWindow::PwcTest: return "PwcTest";
        case AppWindow::IncrementalProtocolList: return "IncrementalProtocolList";
        case AppWindow::IncrementalTest: return "IncrementalTest";
        case AppWindow::AddTest: return "AddTest";
        case AppWindow::R20AstrandTest: return "R20AstrandTest";
        case AppWindow::R20WhoTest: return "R20WhoTest";
        case AppWindow::R20YmcaTest: return "R20YmcaTest";
        case AppWindow::R40Test: return "R40Test";
        case AppWindow::AnaerobicTest: return "AnaerobicTest";
        default: return "other";
    }
}

// What one test command is expected to do. The tests walk through the whole table, so a new row is
// covered by all of them at once.
struct TestCommand {
    const char* control;  // menu item or tool button
    // The kind is written even when the command then stops for want of a person.
    int kind;             // LastTestType written; -1 none
    bool checksConnection;
    std::vector<AppWindow> windows;  // opened with a person and an ergometer
    bool ownedByMain;                // the first window's owner is the main window
    // When false, the first window must have no owner at all, as the check compares with nullptr.
    bool leavesSearchAlone = false;
    // When false, the person is shown while the search is still off.
    bool refreshAfterRestart = false;  // the browser shows the person again once the search runs
};

// TestIncrementalItem and RampToolButton open the same two windows, but only the first writes kind
// 17 and only the second checks the connection here. TestAddManuallyItem is the one row that
// leaves the search alone.
const TestCommand kTestCommands[] = {
    {"TestAstrandItem", 2, true, {AppWindow::AstrandTest}, true},
    {"TestWhoItem", 3, true, {AppWindow::WhoTest}, false},
    {"TestYMCAItem", 4, true, {AppWindow::YmcaTest}, false},
    {"TestCustomItem", 5, false, {AppWindow::CustomProtocolList}, false},
    {"TestManualItem", 6, true, {AppWindow::ManualTest}, false, false, true},
    {"TestPCWItem", 7, true, {AppWindow::PwcTest}, false, false, true},
    {"TestIncrementalItem", 17, false, {AppWindow::IncrementalProtocolList, AppWindow::IncrementalTest}, false, false, true},
    {"RampToolButton", -1, true, {AppWindow::IncrementalProtocolList, AppWindow::IncrementalTest}, false, false, true},
    {"TestAddManuallyItem", -1, false, {AppWindow::AddTest}, true, true},
    {"TesvalR20AstrandMenuItem", -1, false, {AppWindow::R20AstrandTest}, false, false, true},
    {"TesvalR20WhoTestMenuItem", -1, false, {AppWindow::R20WhoTest}, false, false, true},
    {"TesvalR20YmcaMenuItem", -1, false, {AppWindow::R20YmcaTest}, false, false, true},
    {"TesvalR40EMenuItem", -1, false, {AppWindow::R40Test}, false, false, true},
    {"AnaerobicMenuItem", -1, false, {AppWindow::AnaerobicTest}, false, false, true},
    {"AerobicWHOMenuItem", 3, true, {AppWindow::WhoTest}, false},
};

}  // namespace

TEST_F(MainFormCommands, TestCommandsWithoutAPersonAskForOne) {
    for (const TestCommand& c : kTestCommands) {
        SCOPED_TRACE(c.control);
        ui.boxes.clear();
        opened.clear();
        // 9 is a mark that no row writes: after TestPCWItem the setting must be 7, after
        // RampToolButton still 9.
        Settings::Instance().LastTestType = 9;
        // With the search stopped beforehand, finding it enabled afterwards proves that the
        // command started it, and finding it off proves that adding a test by hand did not touch
        // it.
        form->StopDeviceSearch();
        Activate(c.control);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("TesvalMainForm", "_SelectTestPerson")});
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(Settings::Instance().LastTestType, c.kind < 0 ? 9 : c.kind);
        EXPECT_EQ(SearchEnabled(), !c.leavesSearchAlone);
    }
    // Checked after the loop, for all rows together: the person is asked for before any port is
    // touched.
    EXPECT_TRUE(ergometers.checkedPorts.empty());
}

// Goes through the table twice, with a silent and with an answering ergometer. Port 4 in the
// settings must reach the check as "COM4", and only for the rows that check.
TEST_F(MainFormCommands, TestCommandsCheckTheErgometerOnTheConfiguredPortWhereTheyMust) {
    CIxoPerson* person = SelectNewPerson();
    Settings::Instance().ComPort = 4;
    for (const bool ergometerAnswers : {false, true}) {
        ergometers.answers = ergometerAnswers;
        for (const TestCommand& c : kTestCommands) {
            SCOPED_TRACE(std::string(c.control) + (ergometerAnswers ? " with ergometer" : " without ergometer"));
            ui.boxes.clear();
            opened.clear();
            ergometers.checkedPorts.clear();
            form->StopDeviceSearch();
            Activate(c.control);

            EXPECT_EQ(ergometers.checkedPorts,
                      c.checksConnection ? std::vector<std::string>{"COM4"} : std::vector<std::string>{});
            // Only a row that checks can be blocked. Without an ergometer TestWhoItem gives the
            // box and no window, while TestCustomItem still opens its list.
            const bool blocked = c.checksConnection && !ergometerAnswers;
            EXPECT_EQ(ui.Texts(), blocked ? std::vector<std::string>{Text("TesvalErrors", "_ConnectionFailed")}
                                           : std::vector<std::string>{});
            std::vector<std::string> expected, actual;
            if (!blocked)
                for (AppWindow w : c.windows) expected.push_back(Name(w));
            for (const auto& o : opened) actual.push_back(Name(o.window));
            EXPECT_EQ(actual, expected);
            // Only the first window is checked for its person and owner; a blocked command opened
            // none.
            if (!opened.empty()) {
                EXPECT_EQ(opened[0].person, person);
                EXPECT_EQ(opened[0].owner, c.ownedByMain ? form.get() : nullptr);
            }
            // A failed check must not leave the ergometer undetected until another command runs.
            EXPECT_EQ(SearchEnabled(), !c.leavesSearchAlone);
        }
    }
}

namespace {

// Notes every person the commands ask the browser to show again, and whether
// the ergometer search was running at that moment.
class RefreshRecordingBrowser : public MainBrowser {
public:
    // The list is held by reference, so the test keeps it and can clear it between commands.
    RefreshRecordingBrowser(TTesvalMainForm& mainForm, std::vector<std::pair<CIxoPerson*, bool>>& shown)
        : MainBrowser(&mainForm), mainForm_(mainForm), shown_(shown) {}
    // Does nothing, so rebuilding the tree adds no entry to the list.
    void RebuildDatabaseTree(int, int) override {}
    void ShowPerson(CIxoPerson* person) override {
        shown_.emplace_back(person, mainForm_.ConnectionSearchTimer().isActive());
    }

private:
    TTesvalMainForm& mainForm_;
    std::vector<std::pair<CIxoPerson*, bool>>& shown_;
};

class MainFormCommandsStarted : public MainFormStartup {};

}  // namespace

TEST_F(MainFormCommandsStarted, TestCommandsShowThePersonAgainBeforeOrAfterTheRestart) {
    std::vector<std::pair<CIxoPerson*, bool>> shown;
    // Registered before Start, so that the browser the started window works with is the recording
    // one.
    windows.RegisterBrowser([&](MainWindowAccess& f) { return new RefreshRecordingBrowser(static_cast<TTesvalMainForm&>(*f.Window()), shown); });
    WriteSettings("[Settings]\n");
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    CIxoPerson* person = SelectNewPerson();
    ergometers.answers = true;
    for (const TestCommand& c : kTestCommands) {
        SCOPED_TRACE(c.control);
        shown.clear();
        form->StopDeviceSearch();
        Activate(c.control);
        // Exactly one entry per command: for TestManualItem it is the person with true, as the
        // search runs again by then, for TestAstrandItem the person with false. Adding by hand
        // also gives false, since the search was stopped above and stays so.
        EXPECT_EQ(shown, (std::vector<std::pair<CIxoPerson*, bool>>{{person, c.refreshAfterRestart}}));
    }
}

// The ergometer does not answer here, so the command ends with the connection box; the person
// standing in the recent list all the same shows that the entry is made before the check.
TEST_F(MainFormCommands, AstrandRemembersThePersonAsLastUsedBeforeTheCheck) {
    CIxoPerson* person = SelectNewPerson();
    Activate("TestAstrandItem");
    const std::vector<CIxoLastObject*> recent = GetDataManager()->GetLastUsedObjects(0);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0]->ReferenceID, person->ID);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("TesvalErrors", "_ConnectionFailed")});
}

// A port the system refuses to open is no matter of cables or power, and is not said to be.
TEST_F(MainFormCommands, APortTheUserMayNotOpenIsSaidInsteadOfASilentErgometer) {
    SelectNewPerson();
    Settings::Instance().ComPort = 9;
    // The refused port gives its own reason, which takes the place of the general connection
    // message.
    ergometers.refusedPort = "COM9";
    Activate("TestAstrandItem");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"COM9 (/dev/ttyUSB0) cannot be opened: permission denied"});
    EXPECT_TRUE(OpenedKinds().empty());
}

// Asking an ergometer that stays silent takes seconds: the check shows the wait
// cursor, and ends it before its box and before the window the command opens.
// The custom list asks the main window when its Run is pressed.
TEST_F(MainFormCommands, TheConnectionCheckShowsTheWaitCursorUntilItsBoxOrTheWindow) {
    SelectNewPerson();
    std::vector<std::string> seen;  // each step, with the wait cursors on at it
    // Joins a step and the cursor depth into one text: "answers 1" is the ergometer being asked
    // under one wait cursor, "WhoTest 0" a window opened with none.
    const auto note = [&](const std::string& what) {
        seen.push_back(what + " " + std::to_string(ui.waitCursorDepth));
    };
    ergometers.onAsk = note;
    // Stands in for the list's Run button: the custom command itself checks nothing, so the hook
    // asks the main window the way the list would.
    onOpen = [&](AppWindow w, WindowContext& c) {
        note(Name(w));
        if (w == AppWindow::CustomProtocolList) c.mainWindow->CheckErgometerConnection();
    };
    for (const bool ergometerAnswers : {false, true}) {
        ergometers.answers = ergometerAnswers;
        for (const TestCommand& c : kTestCommands) {
            const bool list = c.windows.front() == AppWindow::CustomProtocolList;
            // Rows that neither check nor open the custom list ask the ergometer nothing, so there
            // is no cursor to follow.
            if (!c.checksConnection && !list) continue;
            SCOPED_TRACE(std::string(c.control) +
                         (ergometerAnswers ? " with ergometer" : " without ergometer"));
            seen.clear();
            ui.boxes.clear();
            Activate(c.control);

            std::vector<std::string> expected;
            if (list) expected.push_back("CustomProtocolList 0");
            expected.push_back("answers 1");
            // A silent ergometer is followed by the question whether the port was refused, still
            // under the same cursor. For the custom list the steps are then "CustomProtocolList
            // 0", "answers 1", "refusal 1".
            if (!ergometerAnswers)
                expected.push_back("refusal 1");
            else if (!list)
                for (AppWindow w : c.windows) expected.push_back(std::string(Name(w)) + " 0");
            EXPECT_EQ(seen, expected);
            ASSERT_EQ(ui.boxes.size(), ergometerAnswers ? 0u : 1u);
            // Each box notes the depth at the moment it was shown, so this proves that the cursor
            // was gone before the box and not just after it.
            for (const auto& box : ui.boxes) EXPECT_EQ(box.waitCursorDepth, 0) << box.text;
            EXPECT_EQ(ui.waitCursorDepth, 0);
        }
    }
}

TEST_F(MainFormCommands, ACheckThatFailsByAnExceptionLeavesNoWaitCursorBehind) {
    SelectNewPerson();
    ergometers.onAsk = [](const std::string&) { throw std::runtime_error("port vanished"); };
    // Goes the way the application delivers events: the exception leaves the command and reaches
    // AppException. The cursor must be undone on that way out, before the handler shows its box.
    TesvalApplication::Deliver(
        [&] {
            Item("TestAstrandItem")->trigger();
            return true;
        },
        [&](std::exception_ptr e) { form->AppException(e); });
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "port vanished");
    EXPECT_EQ(ui.boxes[0].waitCursorDepth, 0);
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_TRUE(OpenedKinds().empty());
}

TEST_F(MainFormCommands, FunctionKeysStartTheTests) {
    const std::pair<const char*, QKeySequence> keys[] = {
        {"TestAstrandItem", Qt::Key_F4}, {"TestWhoItem", Qt::Key_F5},         {"TestYMCAItem", Qt::Key_F6},
        {"TestCustomItem", Qt::Key_F7},  {"TestManualItem", Qt::Key_F8},      {"TestPCWItem", Qt::Key_F9},
        {"TestIncrementalItem", Qt::Key_F10}};
    for (const auto& [item, key] : keys) EXPECT_EQ(Item(item)->shortcut(), key) << item;
}

TEST_F(MainFormCommands, AddManuallyLeavesTheSearchRunning) {
    SelectNewPerson();
    // One tick starts a real search, so the count of stopped searches below has something that
    // could have been stopped.
    form->ConnectionSearchTimerTimer();
    ASSERT_EQ(ergometers.searchesStarted, 1);
    Activate("TestAddManuallyItem");
    EXPECT_EQ(*ergometers.searchesStopped, 0);
    EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::AddTest});
}

TEST_F(MainFormCommands, TheIncrementalTestRunsTheProtocolChosenInTheList) {
    SelectNewPerson();
    // A mark for the chosen protocol: the test only compares the address and never reads through
    // it.
    const CIxoRampProtocol* chosen = reinterpret_cast<const CIxoRampProtocol*>(&ergometers);
    std::vector<bool> showRun;
    const CIxoRampProtocol* run = nullptr;
    // The list puts its choice into the context, and the test window must receive that same
    // pointer. showRun is noted on each opening of the list, to compare all three at the end.
    onOpen = [&](AppWindow w, WindowContext& c) {
        if (w == AppWindow::IncrementalProtocolList) {
            showRun.push_back(c.showRun);
            c.protocol = chosen;
        }
        if (w == AppWindow::IncrementalTest) run = c.protocol;
    };
    Activate("TestIncrementalItem");
    EXPECT_EQ(run, chosen);
    // The list opens without an owner, but the test window that follows it belongs to the main
    // window.
    EXPECT_EQ(opened[1].owner, form.get());

    // Closing the list without choosing runs nothing; editing the protocols hides Run.
    opened.clear();
    windowResult = QDialog::Rejected;
    Activate("TestIncrementalItem");
    Activate("IncrementalProtocolsMenuItem");
    EXPECT_EQ(OpenedKinds(), (std::vector<AppWindow>{AppWindow::IncrementalProtocolList,
                                                      AppWindow::IncrementalProtocolList}));
    // First the run with a choice, then the one closed without choosing, last the editing of
    // protocols, where Run is hidden.
    EXPECT_EQ(showRun, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(SearchEnabled());
}

TEST_F(MainFormCommands, PrintAndExportFollowTheAnalysisWindowActivatedLast) {
    EXPECT_FALSE(Item("PrintItem")->isEnabled());
    EXPECT_FALSE(Button("ExportToolButton")->isEnabled());

    // Held by a pointer so that the test can destroy it halfway, as closing an analysis window
    // would.
    auto analysis = std::make_unique<QWidget>();
    std::vector<QObject*> printedBy;
    bool exportResult = false;
    form->EnablePrintExport(true, true);
    form->SetPrintExportHandlers(
        analysis.get(), [&](QObject* sender) { printedBy.push_back(sender); }, [&] { return exportResult; });
    EXPECT_TRUE(Item("PrintItem")->isEnabled());
    EXPECT_TRUE(Button("PrintToolButton")->isEnabled());
    EXPECT_TRUE(Item("ExportItem")->isEnabled());

    Button("PrintToolButton")->click();
    Item("PrintItem")->trigger();
    // The handler is given the control that was used, so the button and the menu item can be told
    // apart.
    EXPECT_EQ(printedBy, (std::vector<QObject*>{Button("PrintToolButton"), Item("PrintItem")}));
    // The export handler answers false here and no box may follow; only an answer of true brings
    // the message that the export is done.
    Item("ExportItem")->trigger();
    EXPECT_TRUE(ui.boxes.empty());
    exportResult = true;
    Button("ExportToolButton")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Warning);
    EXPECT_EQ(ui.boxes[0].text, Text("TesvalMainForm", "_ExportDataDone"));

    // Destroying the window alone must disable the commands; nobody calls EnablePrintExport(false,
    // false) for it.
    analysis.reset();
    EXPECT_FALSE(Item("PrintItem")->isEnabled());
    EXPECT_FALSE(Button("ExportToolButton")->isEnabled());
    // Even when something enables them again, the handlers of the closed window are gone.
    form->EnablePrintExport(true, true);
    printedBy.clear();
    // Called directly, with the commands enabled again: with the old handlers gone, neither call
    // may print, export or show another box.
    form->PrintItemClick();
    form->ExportItemClick();
    EXPECT_TRUE(printedBy.empty());
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// Needs no Deliver around it: the command handles bad_alloc itself, shows the memory message and
// ends the program once.
TEST_F(MainFormCommands, OutOfMemoryInACommandEndsTheProgramWithItsMessage) {
    SelectNewPerson();
    onOpen = [](AppWindow, WindowContext&) { throw std::bad_alloc(); };
    Activate("TestAddManuallyItem");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Error);
    EXPECT_EQ(ui.boxes[0].text, Text("TesvalMainForm", "_MemoryError"));
    EXPECT_EQ(ui.terminations, 1);
}

TEST_F(MainFormCommands, AnyOtherFailureRestartsTheSearchAndEndsTheProgramWithTheExceptionBox) {
    SelectNewPerson();
    ergometers.answers = true;
    onOpen = [](AppWindow, WindowContext&) { throw std::runtime_error("window failed"); };
    // As the application delivers the menu's event: what escapes goes to the window's handler.
    TesvalApplication::Deliver(
        [&] {
            Item("TestWhoItem")->trigger();
            return true;
        },
        [&](std::exception_ptr e) { form->AppException(e); });
    // The exception passes through the command on its way to the handler, and the search must be
    // started again on that path too.
    EXPECT_TRUE(SearchEnabled());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Exception);
    EXPECT_EQ(ui.boxes[0].text, "window failed");
    EXPECT_EQ(ui.terminations, 1);

    // A bad_alloc that reaches the handler from outside a command gets the memory message instead
    // of the exception box. The count of terminations goes on from the one above, hence 2.
    form->AppException(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_EQ(ui.boxes.back().kind, ScriptedUiServices::Kind::Error);
    EXPECT_EQ(ui.boxes.back().text, Text("TesvalMainForm", "_MemoryError"));
    EXPECT_EQ(ui.terminations, 2);
}

TEST_F(MainFormCommands, AFailedMultiErgometerSetUpIsReportedAndTheSearchRestarts) {
    onOpen = [](AppWindow, WindowContext&) { throw std::runtime_error("no ports"); };
    // click() does nothing on a disabled button, so it is enabled first.
    Button("MultiToolButton")->setEnabled(true);
    Button("MultiToolButton")->click();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("TesvalMainForm", "_ErrorMultibikeProcessing")});
    EXPECT_TRUE(SearchEnabled());
}

// Here the window's result decides about the search: rejected starts it again at once, accepted
// leaves it off, because the tests still hold their ports after the call has returned. It then
// takes ResumeDeviceSearch, called through the context, to start it.
TEST_F(MainFormCommands, AMultiErgometerTestKeepsTheSearchOffUntilItGivesItsPortsBack) {
    Button("MultiToolButton")->setEnabled(true);
    form->StartDeviceSearch();
    windowResult = QDialog::Rejected;  // cancelled in its settings dialog
    Button("MultiToolButton")->click();
    EXPECT_TRUE(SearchEnabled());

    windowResult = QDialog::Accepted;  // its bar is up and its tests hold their ports
    Button("MultiToolButton")->click();
    EXPECT_EQ(OpenedKinds(), (std::vector<AppWindow>{AppWindow::MultiErgometer, AppWindow::MultiErgometer}));
    EXPECT_FALSE(SearchEnabled());
    EXPECT_EQ(opened.back().context.mainWindow, form.get());
    opened.back().context.mainWindow->ResumeDeviceSearch();
    EXPECT_TRUE(SearchEnabled());
}

TEST_F(MainFormCommands, DeviceToolsStopTheSearchWhileTheyAreOpen) {
    for (const auto& [control, window] : {std::pair{"CalibrateMenuItem", AppWindow::Calibration},
                                          std::pair{"TerminalMenuItem", AppWindow::Terminal},
                                          std::pair{"FilePrintSetupItem", AppWindow::PrinterSettings},
                                          std::pair{"CmdTypeItem", AppWindow::CommandType}}) {
        SCOPED_TRACE(control);
        // The tick starts a search and the next call turns the timer on, so the tool has both to
        // stop. Started minus stopped is the number of searches running, 1 before the tool opens
        // and 0 while it is open.
        form->ConnectionSearchTimerTimer();
        form->StartDeviceSearch();
        ASSERT_EQ(ergometers.searchesStarted - *ergometers.searchesStopped, 1);
        // Both values begin as ones the checks reject, so a hook that never ran cannot pass for a
        // stopped search.
        bool searchOnWhileOpen = true;
        int searchesRunningWhileOpen = -1;
        onOpen = [&](AppWindow, WindowContext&) {
            searchOnWhileOpen = SearchEnabled();
            searchesRunningWhileOpen = ergometers.searchesStarted - *ergometers.searchesStopped;
        };
        opened.clear();
        Activate(control);
        EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{window});
        EXPECT_FALSE(searchOnWhileOpen);
        EXPECT_EQ(searchesRunningWhileOpen, 0);
        EXPECT_TRUE(SearchEnabled());
        // Ends the search that the command started again, so the next tool also begins with
        // exactly one running.
        form->StopDeviceSearch();
    }
}

TEST_F(MainFormCommands, TheAnaerobicTestPausesTheChangePoll) {
    SelectNewPerson();
    // Started by hand, so that the test can see the poll stop while the window is open and run
    // again once it has closed.
    form->TriggerTimer().start();
    bool pollOnWhileOpen = true;
    onOpen = [&](AppWindow, WindowContext&) { pollOnWhileOpen = form->TriggerTimer().isActive(); };
    Activate("AnaerobicMenuItem");
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
}

TEST_F(MainFormCommands, ShellCommandsOpenTheirFileInTheProgramFolder) {
    const std::string folder = Paths::ProgramFolder();
    const struct {
        const char* item;
        std::string file;
        const char* missingKey;
    } cases[] = {{"ServiceProgramMenuItem", folder + "R60E Service.exe", "_ServiceNotFound"},
                 {"LaunchSupportMenuItem", folder + "Support/Tesval Support.exe", "_SupportNotFound"},
                 {"HelpContentsItem", folder + "Tesval Manual.pdf", "_ManualNotFound"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Of the three answers only a missing file makes the main window show a box, with a text
        // of its own for each command. With no associated program it stays silent here.
        for (const int answer : {ShellOpener::kStarted, ShellOpener::kNoAssociation, ShellOpener::kFileNotFound}) {
            shell.opened.clear();
            ui.boxes.clear();
            shell.answer = answer;
            Activate(c.item);
            EXPECT_EQ(shell.opened, std::vector<std::string>{c.file});
            EXPECT_EQ(ui.Texts(), answer == ShellOpener::kFileNotFound
                                      ? std::vector<std::string>{Text("TesvalMainForm", c.missingKey)}
                                      : std::vector<std::string>{});
        }
    }
}

TEST_F(MainFormCommands, HelpWithNoProgramForTheManualNamesTheManualsPath) {
    const std::string manual = Paths::ProgramFolder() + "Tesval Manual.pdf";
    // The manual has to exist, otherwise the command would report a missing file instead of a
    // missing program.
    WriteFileBytes(manual, "%PDF-1.4\n");
    RecordingPrompts prompts;
    // The desktop's opener as it answers when no PDF viewer is installed.
    ShellOpener noViewer({"/bin/sh", "-c", "exit 3", "opener"});
    // The fixture's window uses the scripted shell, so it is replaced by one that works with the
    // real opener above.
    form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, noViewer, ergometers});
    Activate("HelpContentsItem");
    // The opener's process ends in its own time, and its message comes only after that, so events
    // are processed until it is no longer opening.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !noViewer.Opening(); }));
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{FormatText(Text("ShellOpener", "_NoProgram"), {manual})});
    EXPECT_TRUE(ui.Texts().empty()) << "the manual is there";
    // The window holds a reference to noViewer, a local of this test, while the form is a member
    // of the fixture and would outlive it.
    form.reset();
}

TEST_F(MainFormCommands, SettingsRetranslateOnlyAfterOk) {
    // A title that no translation gives: it survives as long as nothing translates the window and
    // is replaced as soon as something does.
    form->setWindowTitle("untranslated");
    windowResult = QDialog::Rejected;
    Activate("FileSettingsItem");
    EXPECT_EQ(form->windowTitle(), "untranslated");
    windowResult = QDialog::Accepted;
    Activate("FileSettingsItem");
    EXPECT_EQ(form->windowTitle().toStdString(), Text("TesvalMainForm", "Caption"));
    EXPECT_TRUE(SearchEnabled());
}

TEST_F(MainFormCommands, AerobicTestsButtonRunsTheTestItsCaptionNames) {
    const std::pair<int, AppWindow> cases[] = {
        {2, AppWindow::AstrandTest}, {3, AppWindow::WhoTest},    {4, AppWindow::YmcaTest},
        {5, AppWindow::CustomProtocolList}, {6, AppWindow::ManualTest}, {7, AppWindow::PwcTest},
        {17, AppWindow::IncrementalProtocolList}};
    SelectNewPerson();
    ergometers.answers = true;
    for (const auto& [kind, window] : cases) {
        // Set anew in each round, because the command run in the round before may have written its
        // own kind. Translating then makes the button show the new kind, so 17 must open the
        // incremental list.
        Settings::Instance().LastTestType = kind;
        form->TranslateForm();
        opened.clear();
        Button("AerobicTestsToolButton")->click();
        ASSERT_FALSE(opened.empty()) << kind;
        EXPECT_EQ(opened[0].window, window) << kind;
    }
}

TEST_F(MainFormCommands, ToolBarPopupTicksTheButtonStyle) {
    QMenu* popup = Menu("ToolBarPopupMenu");
    Item("NormalButtonsItem")->trigger();
    // The ticks are brought up to date when the menu pops up, so the handler runs after each
    // change of style. Flat buttons are those with autoRaise on.
    form->ToolBarPopupMenuPopup();
    EXPECT_TRUE(Item("NormalButtonsItem")->isChecked());
    EXPECT_FALSE(Item("FlatButtonsItem")->isChecked());
    EXPECT_FALSE(Button("WHOToolButton")->autoRaise());
    Item("FlatButtonsItem")->trigger();
    form->ToolBarPopupMenuPopup();
    EXPECT_TRUE(Item("FlatButtonsItem")->isChecked());
    EXPECT_TRUE(Button("HomeToolButton")->autoRaise());
    EXPECT_NE(popup, nullptr);
}

TEST_F(MainFormCommands, ExitStopsTheSearchAndEndsTheProgram) {
    form->show();
    // Starts a search, so that leaving the program has exactly one to stop.
    form->ConnectionSearchTimerTimer();
    Activate("FileExitItem");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(*ergometers.searchesStopped, 1);
    EXPECT_FALSE(SearchEnabled());
    EXPECT_EQ(ui.terminations, 1);
}
