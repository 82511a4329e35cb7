/*
 * Builds the main window over fakes so that a test can drive it and read back what it did. SetUp
 * registers a recording entry for every AppWindow and creates the form; opening a window then
 * appends to opened and returns windowResult instead of showing anything. FakeErgometers hands out
 * FakeSearch objects that share its results and its stop counter, so a test can change what a
 * running search reports and still count stops after the search is gone. Helpers reach menu items
 * and buttons by object name and fill a temporary database.
 */
#pragma once
// A main window over fakes: boxes are recorded, every window of another part
// is a recorder, the shell and the ergometers answer from the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <memory>
#include <utility>

#include "base/DateTime.h"
#include "base/Paths.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/ui/ShellOpener.h"
#include "app/ui/TesvalMainForm.h"
#include "app/ui/WindowFactory.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/IxoTests.h"
#include "data/TestKind.h"
#include "device/DeviceSearch.h"
#include "support/ScriptedUiServices.h"
#include "support/ui/RecordingShell.h"
#include "support/TempDir.h"

// A search whose results the test sets.
class FakeSearch : public DeviceSearch {
public:
    explicit FakeSearch(std::shared_ptr<DeviceSearchResult> results) : results_(std::move(results)) {}
    // Counts a stop when the search is destroyed, not when Terminate is called, so a search that
    // was terminated but is still held does not count.
    ~FakeSearch() override { ++*stops_; }
    // Returns a copy of the shared results as they are at this moment; a test that rewrites them
    // is seen at the next call, with no new search needed.
    DeviceSearchResult GetResults() const override { return *results_; }
    void Terminate() override { terminated_ = true; }
    void WaitFor() override {}
    // StartSearch replaces this private counter with the one FakeErgometers owns, which outlives
    // the search. It must not be null, because the destructor writes through it.
    std::shared_ptr<int> stops_ = std::make_shared<int>(0);

private:
    std::shared_ptr<DeviceSearchResult> results_;
    bool terminated_ = false;
};

// Stands in for the ports: answers is one reply for every port, while refusedPort singles out the
// one port whose opening is refused. With refusedPort left empty, a named port is never refused.
class FakeErgometers : public ErgometerAccess {
public:
    bool ErgometerAnswers(const std::string& portName) override {
        checkedPorts.push_back(portName);
        // The port is recorded before the hook runs and answers is read after it, so onAsk can
        // still change the reply to the very question being asked.
        if (onAsk) onAsk("answers");
        return answers;
    }
    std::unique_ptr<DeviceSearch> StartSearch() override {
        ++searchesStarted;
        auto search = std::make_unique<FakeSearch>(results);
        search->stops_ = searchesStopped;
        return search;
    }
    // Hands the notices over and leaves the list empty, so each notice is delivered once and a
    // second call returns nothing.
    std::vector<std::string> TakePortNotices() override { return std::exchange(portNotices, {}); }
    std::string OpenRefusal(const std::string& portName) override {
        if (onAsk) onAsk("refusal");
        // An empty string means the port may be opened. The refusal text is fixed and names COM9
        // whatever refusedPort holds.
        return portName == refusedPort ? "COM9 (/dev/ttyUSB0) cannot be opened: permission denied" : "";
    }
    bool answers = false;
    std::vector<std::string> portNotices;
    std::string refusedPort;
    std::vector<std::string> checkedPorts;
    // Runs inside each question to the port ("answers", "refusal").
    std::function<void(const std::string&)> onAsk;
    int searchesStarted = 0;
    std::shared_ptr<int> searchesStopped = std::make_shared<int>(0);
    std::shared_ptr<DeviceSearchResult> results = std::make_shared<DeviceSearchResult>();
};

// One recorded opening. The context is copied before onOpen runs, so changes the hook makes to the
// live context do not show up here.
struct OpenedWindow {
    AppWindow window;
    QWidget* owner;
    CIxoPerson* person;
    WindowContext context;  // as the entry was given it
};

class MainFormFixture : public ::testing::Test {
protected:
    // Settings and TextCtrl are singletons that keep their values from test to test, so the ones
    // set here are put back before the form is built. A derived fixture that overrides this must
    // call it first.
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        Settings& s = Settings::Instance();
        s.LastTestType = 2;
        s.ComPort = 1;
        s.WelcomingScreen = false;
        for (int i = 0; i < kAppWindowCount; ++i) {
            const auto window = static_cast<AppWindow>(i);
            // The lambda captures window by value because the loop variable changes, and this so
            // that it reads onOpen and windowResult at opening time; a test may set both after
            // SetUp.
            windows.Register(window, [this, window](WindowContext& c) {
                opened.push_back({window, c.owner, c.person, c});
                if (onOpen) onOpen(window, c);
                return windowResult;
            });
        }
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
    }
    // Destroys the form while the fakes it refers to are still alive.
    void TearDown() override { form.reset(); }

    // Gives null when the form has no child of that name and type, and callers here use the result
    // unchecked.
    QAction* Item(const char* name) const { return form->findChild<QAction*>(name); }
    QToolButton* Button(const char* name) const { return form->findChild<QToolButton*>(name); }
    QMenu* Menu(const char* name) const { return form->findChild<QMenu*>(name); }
    std::vector<AppWindow> OpenedKinds() const {
        std::vector<AppWindow> kinds;
        for (const auto& o : opened) kinds.push_back(o.window);
        return kinds;
    }
    // Triggers a menu item or clicks a tool button, as the user does.
    void Activate(const char* control) {
        if (QAction* item = Item(control))
            item->trigger();
        else
            Button(control)->click();
    }
    bool SearchEnabled() const { return form->ConnectionSearchTimer().isActive(); }
    static std::string Text(const char* section, const char* key) { return TextCtrl::Instance().GetText(section, key); }

    // A fresh database attached to the data manager, with one group holding a
    // person of that sex; the person is the window's selection.
    CIxoPerson* SelectNewPerson(const std::string& sex = "M") {
        // The database must be attached before anything is added, and the group stored before the
        // person, since the person is built on the stored group. The selection uses the pointers
        // the data manager returned, not the locals, which end with this method.
        AttachFreshDatabase();
        CIxoGroup group;
        group.Name = "Runners";
        CIxoGroup* stored = GetDataManager()->AddGroup(group);
        CIxoPerson person(stored);
        person.LastName = "Svensson";
        person.FirstName = "Anna";
        person.Sex = sex;
        CIxoPerson* selected = GetDataManager()->AddPerson(person);
        form->SetSelection(stored, selected);
        return selected;
    }
    // A stored WHO test of `person`, taken on 2024-03-`day`, whose levels give a value.
    static TestIds StoreWhoTest(CIxoPerson* person, int day) {
        CIxoWHO test(person);
        // The day varies per call, so several tests of one person can be told apart by date.
        test.Created = DateTime::EncodeDate(2024, 3, day) + 0.4;
        test.MaxHeartRate = 185;
        test.PersonWeight = 70;
        // Three rising loads with rising heart rates, 50 at 110, 100 at 130 and 150 at 150, all
        // below the maximum of 185.
        test.Power1 = 50, test.Power2 = 100, test.Power3 = 150;
        test.Rate1 = 110, test.Rate2 = 130, test.Rate3 = 150;
        EXPECT_TRUE(GetDataManager()->AddWHOTest(&test, false));
        // The ID is read from the test only after AddWHOTest has been given its address. A failed
        // add is reported but does not stop the caller.
        return {static_cast<int>(TestKind::WHO), person->ID, test.ID};
    }
    // A second call in the same test opens the same file again, because the path depends only on
    // databaseDir_.
    void AttachFreshDatabase() {
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(databaseDir_.File("ixo.s3db"));
        GetDataManager()->SetDatabase(std::move(database));
    }

    TempDir databaseDir_;
    TempDir programDir_;
    // Initialised from programDir_, so it has to stay declared after it. Being a member, it is in
    // place before SetUp creates the form.
    ScopedEnv programFolder_{"TESVAL_PROGRAM_DIR", programDir_.path()};
    ScriptedUiServices ui;
    WindowFactory windows;
    RecordingShell shell;
    FakeErgometers ergometers;
    std::vector<OpenedWindow> opened;
    std::function<void(AppWindow, WindowContext&)> onOpen;
    int windowResult = QDialog::Accepted;
    // Declared last so that it is destroyed before the fakes above, even if a test leaves it set.
    std::unique_ptr<TTesvalMainForm> form;
};
