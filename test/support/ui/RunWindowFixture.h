#pragma once
// A run window of any kind (a TBaseTestForm) in its surroundings, on a
// simulated ergometer with an empty program folder. The kinds' fixtures add
// their pre-test dialog and their own read-back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "config/TextCtrl.h"
#include "base/ui/WindowContext.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowDriving.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/RunWindowSurroundings.h"

// A version-3 ergometer that answers the servo query with "off".
inline ergosim::Profile ServoOffProfile() {
    ergosim::Profile profile = *ergosim::Profile::Named("v3");
    profile.servo = "off";
    return profile;
}

// A version-3 ergometer whose brake stays unpowered: it answers "off" and measures what the
// person pedals, whatever workload the window commands.
inline ergosim::Profile ServoHeldOffProfile() {
    ergosim::Profile profile = ServoOffProfile();
    profile.servo = ergosim::kServoHeldOff;
    return profile;
}

// How many of the workload selector's buttons are disabled.
inline long DisabledWorkloadButtons(const TBaseTestForm& window) {
    const auto buttons = window.WorkloadSelector()->findChildren<QAbstractButton*>();
    return std::count_if(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return !b->isEnabled(); });
}

template <class Form>
class RunWindowFixture : public RunWindowSurroundings {
protected:
    explicit RunWindowFixture(const ergosim::Profile& profile, int heartRate)
        : port(profile), heartRate_(heartRate) {}

    void SetUp() override {
        RunWindowSurroundings::SetUp();
        port.sim.SetHeartRate(heartRate_);
        port.sim.SetCadence(60);
    }
    void CloseWindow() override { window.reset(); }

    // Builds the window as the main window would (its own arguments between the
    // context and the clock) and runs its pre-test set-up with the scripted dialogs.
    template <class... Args>
    void OpenWindow(Args&&... args) {
        WindowContext context = main.Context();
        window = std::make_unique<Form>(context, std::forward<Args>(args)..., clock.Get());
        ShowWindow();
    }

    // Shows the built window; its first show runs the pre-test set-up.
    void ShowWindow() {
        window->SetDialogRunner(dialogs.Runner());
        window->show();
        ASSERT_TRUE(ProcessUntil([&] { return window->State() != TBaseTestForm::RunState::Created; }));
    }

    // Polls until the window's ergometer answers, so the first samples hold readings.
    void WaitForReadings(int heartRate) { ASSERT_TRUE(PollUntilHeartRate(*window, clock, heartRate)); }

    // Polls until the ergometer has reported its servo off: the selector's buttons are then disabled.
    void WaitForServoOff() {
        ASSERT_TRUE(ProcessUntil([&] {
            Beat(window->PollBeat(), clock, std::chrono::milliseconds(100));
            return DisabledWorkloadButtons(*window) > 0;
        }));
    }

    // Gives the simulator a measured power and runs until a tick has shown it. Only with an
    // unpowered brake (ServoHeldOffProfile): a workload command still on its way would otherwise
    // replace the measured power after it was set here.
    void RunWithMeasuredPower(int watts) {
        port.sim.SetPower(watts);
        ASSERT_TRUE(ProcessUntil([&] { return window->CurrentTest()->Ergometer()->GetPower() == watts; }));
        // A tick that finds no current reading records nothing; run until one has recorded a sample.
        const size_t samples = window->CurrentTest()->GetSamples().size();
        ASSERT_TRUE(ProcessUntil([&] {
            Second();
            return window->CurrentTest()->GetSamples().size() > samples;
        }));
    }
    void WaitForReadingTurns(size_t turns) {
        ASSERT_TRUE(port.sim.WaitForReceived("power\r", std::chrono::seconds(10), port.sim.CountReceived("power\r") + turns));
    }

    void Start() {
        window->StartToolButtonClick();
        ASSERT_EQ(window->State(), TBaseTestForm::RunState::Running);
        ASSERT_TRUE(WaitForFirstReading(*window));
    }

    // One second of the run (two ticks).
    void Second() { RunOneSecond(*window, clock); }
    void RunUntilEnd(int maxSeconds = 600) { ::RunUntilEnd(*window, clock, maxSeconds); }

    std::string MemoText() const { return window->InfoMemo->toPlainText().toStdString(); }
    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    // The person as a fresh data manager on the same file reads it back; null when not stored.
    CIxoPerson* StoredPerson(RecordingPrompts& readPrompts) {
        reader = std::make_unique<CIxoBDataManager>(OpenDatabase(DatabasePath(), readPrompts));
        return reader->FindPersonById(main.person->ID);
    }

    TempDir programDir;
    ScopedEnv programFolder{"TESVAL_PROGRAM_DIR", programDir.path()};
    SimulatedPort port;
    std::unique_ptr<Form> window;

private:
    int heartRate_;
};
