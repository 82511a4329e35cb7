#pragma once
// A PWC run window over a real database file and a simulated ergometer, its
// dialogs scripted and its beats driven by a manual clock.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <list>
#include <memory>

#include "app/Settings.h"
#include "app/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/pwc_manual/ui/PWCPrepForm.h"
#include "exercise/pwc_manual/ui/PWCSettingsForm.h"
#include "exercise/pwc_manual/ui/PWCTestForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/RunWindowDriving.h"

// Item indexes of the PWC settings dialog; -1 leaves the dialog's selection.
struct PwcChoices {
    int type = 1;
    int increase = 1;
    int start = 2;
    int maxHeartRate = 0;  // 0: the pre-test dialog's own value
    bool tags = false;
};

class PwcRunFixture : public ::testing::Test {
protected:
    explicit PwcRunFixture(const ergosim::Profile& profile = *ergosim::Profile::Named("v11")) : port(profile) {}

    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().ComPort = 5;
        Settings::Instance().Cooldown = false;
        port.sim.SetHeartRate(120);
        port.sim.SetCadence(60);
        GetDataManager()->SetDatabase(OpenDatabase(DatabasePath(), prompts));
        CIxoGroup group;
        group.Name = "Club";
        CIxoPerson person(GetDataManager()->AddGroup(group));
        person.FirstName = "Nils";
        person.LastName = "Berg";
        person.Sex = "M";
        person.DateOfBirth = DateTime::EncodeDate(1980, 3, 1);
        person.Weight = weightGrams;
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
        dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm& info) {
            info.SupervisorEdit()->setText("Sue");
            info.AdditionalInfoMemo()->setPlainText("Good");
            endPwc.push_back(info.PwcEdit()->text().toStdString());
            endPwcKg.push_back(info.PwcKgEdit()->text().toStdString());
            return static_cast<int>(QDialog::Accepted);
        });
    }

    void TearDown() override {
        window.reset();
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    std::string DatabasePath() const { return databaseDir.File("ixo.s3db"); }

    void Script(const PwcChoices& choices) {
        dialogs.On<TTestSettingsForm>([choices](TTestSettingsForm& form) {
            form.CoolDownRadioGroup->SetItemIndex(1);
            form.TagsRadioGroup->SetItemIndex(choices.tags ? 0 : 1);
            form.BorgRadioGroup->SetItemIndex(1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            if (choices.maxHeartRate != 0) form.MaxHrUpDown->setValue(choices.maxHeartRate);
            return static_cast<int>(QDialog::Accepted);
        });
        dialogs.On<TPWCSettingsForm>([this, choices](TPWCSettingsForm& form) {
            settingsShownWith.push_back(form.TypeRadioGroup->ItemIndex());
            if (choices.type >= 0) form.TypeRadioGroup->SetItemIndex(choices.type);
            if (choices.increase >= 0) form.IncreaseRadioGroup->SetItemIndex(choices.increase);
            if (choices.start >= 0) form.StartRadioGroup->SetItemIndex(choices.start);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // Opens the window and runs its pre-test set-up with these choices.
    void Open(const PwcChoices& choices = {}, TPWCTestForm::EngineFactory factory = {}) {
        Script(choices);
        WindowContext context = main.Context();
        window = std::make_unique<TPWCTestForm>(context, clock.Get());
        window->SetDialogRunner(dialogs.Runner());
        if (factory) window->SetEngineFactory(std::move(factory));
        window->show();
        ASSERT_TRUE(ProcessUntil([&] { return window->State() != TBaseTestForm::RunState::Created; }));
    }

    // Polls until the engine's ergometer answers, so the first samples hold readings.
    void WaitForReadings(int heartRate) { ASSERT_TRUE(PollUntilHeartRate(*window, clock, heartRate)); }

    void Start() {
        window->StartToolButtonClick();
        ASSERT_EQ(window->State(), TBaseTestForm::RunState::Running);
    }

    // One second of the run (two ticks).
    void Second() { RunOneSecond(*window, clock); }
    void RunUntilEnd(int maxSeconds = 600) { ::RunUntilEnd(*window, clock, maxSeconds); }
    int ShownSecond() const { return window->Engine()->GetSamples().back().Second; }

    // Sets the simulated heart rate in steps the ergometer's jump filter lets through.
    void RaiseHeartRate(int from, int to) {
        for (int bpm = from + 10; bpm <= to; bpm += 10) {
            port.sim.SetHeartRate(bpm);
            ASSERT_TRUE(WaitUntil([&] { return window->Engine()->Ergometer()->GetPulse() == bpm; })) << bpm;
        }
    }

    std::string MemoText() const { return window->InfoMemo->toPlainText().toStdString(); }
    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }

    // The person's stored PWC tests, read back through a fresh data manager on the same file.
    std::list<CIxoPWC> StoredTests(RecordingPrompts& readPrompts) {
        reader = std::make_unique<CIxoBDataManager>(OpenDatabase(DatabasePath(), readPrompts));
        CIxoPerson* person = reader->FindPersonById(main.person->ID);
        if (!person) return {};
        std::list<CIxoPWC> tests = reader->GetPWCTests(person);
        for (CIxoPWC& t : tests) reader->LoadPWCTestData(t);
        return tests;
    }

    int weightGrams = 80750;
    ScopedSettings settings;
    TempDir programDir;
    ScopedEnv programFolder{"TESVAL_PROGRAM_DIR", programDir.path()};
    SimulatedPort port;
    TempDir databaseDir;
    RecordingPrompts prompts;
    FakeMainWindow main;
    ManualClock clock;
    DialogScript dialogs;
    std::vector<int> settingsShownWith;
    std::vector<std::string> endPwc, endPwcKg;
    std::unique_ptr<TPWCTestForm> window;
    std::unique_ptr<CIxoBDataManager> reader;
};
