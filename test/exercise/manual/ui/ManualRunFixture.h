/*
 * Builds the manual run window for a test, feeds it answers and time, and reads back what it
 * stored. A test calls Open first, may then choose a mode, and starts the run before it uses Tick
 * or Second, as the test beat exists during a run only. The fake ergometer is shared between the
 * fixture and the window's bike, so its settings can be changed and its commands read while the
 * window runs.
 */
#pragma once
// A manual run window in the run windows' surroundings, on a simulated
// ergometer or a fake one. It is no TBaseTestForm, so it is driven here.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "exercise/manual/ui/ManualForm.h"
#include "exercise/manual/ui/ManualSettingsForm.h"
#include "support/FakeBike.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/RunWindowSurroundings.h"

class ManualRunFixture : public RunWindowSurroundings {
protected:
    void SetUp() override {
        RunWindowSurroundings::SetUp();
        AddPerson({.sex = "F",
                   .dateOfBirth = DateTime::EncodeDate(1985, 6, 1),
                   .weightGrams = 70500,
                   .firstName = "Lena",
                   .lastName = "Holm"});
    }
    void CloseWindow() override { window.reset(); }
    void FillInfoDialog(TNewTestInfoForm& info) override {
        RunWindowSurroundings::FillInfoDialog(info);
        ++infoDialogs;
    }

    // Opens the window; a fake ergometer of this interface version unless
    // `simulated` (then the program's factory finds the simulator on COM5).
    void Open(std::optional<int> fakeVersion) {
        WindowContext context = main.Context();
        ::Test::BikeSource bikes;
        // Without a version the factory stays empty, which leaves the window to use the program's
        // own.
        if (fakeVersion) {
            ergometer->interfaceVersion = *fakeVersion;
            // Each bike gets a share of the same ergometer, so its state outlives the bike and the
            // window.
            bikes = [e = ergometer](bool, const std::string&) { return std::make_unique<FakeBike>(e); };
        }
        // When a window is already open, the new one is built before the assignment destroys the
        // old one. The dialog runner is set after that, so it is not yet in place during the
        // constructor.
        window = std::make_unique<TManualForm>(context, clock.Get(), bikes);
        window->SetDialogRunner(dialogs.Runner());
    }

    // Chooses a mode (ManualMode) through the settings dialog, which OK closes.
    void ChooseMode(int mode, bool tags = false) {
        // Registered before the click, since the click runs the dialog to its end. The mode is
        // turned into its item first, because the two differ: mode 4 is item 1.
        dialogs.On<TManualSettingsForm>([mode, tags](TManualSettingsForm& form) {
            form.ModeRadioGroup->SetItemIndex(static_cast<int>(IndexOfMode(mode)));
            form.TagsCheckBox->setChecked(tags);
            form.OkBitBtnClick();
            return static_cast<int>(QDialog::Accepted);
        });
        window->SettingsToolButtonClick();
    }

    // Half a second of the run. TestBeat() is null before Start and after Stop, so a run must be
    // under way.
    void Tick() { Beat(*window->TestBeat(), clock, std::chrono::milliseconds(500)); }
    void Second() {
        Tick();
        Tick();
    }

    // Opens the database anew with its own prompts, so its messages do not mix with the window's.
    // The samples are loaded by a second call for each test. The reader is kept as a member so
    // that a test can go on to ask it for tags; an unknown person gives an empty list.
    std::list<CIxoManual> StoredTests(RecordingPrompts& readPrompts) {
        reader = std::make_unique<CIxoBDataManager>(OpenDatabase(DatabasePath(), readPrompts));
        CIxoPerson* person = reader->FindPersonById(main.person->ID);
        if (!person) return {};
        std::list<CIxoManual> tests = reader->GetManualTests(person);
        for (CIxoManual& t : tests) reader->LoadManualTestData(t);
        return tests;
    }

    // Looks for the whole text exactly as shown; a part of a message does not count.
    bool Shown(const std::string& text) const {
        const std::vector<std::string> texts = prompts.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("ManualForm", key); }

    std::shared_ptr<FakeErgometer> ergometer = std::make_shared<FakeErgometer>();
    std::unique_ptr<TManualForm> window;
    int infoDialogs = 0;
};
