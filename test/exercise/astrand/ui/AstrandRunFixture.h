#pragma once
// An Astrand run window over a real database file and a simulated ergometer,
// its dialogs scripted and its beats driven by a manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "app/Settings.h"
#include "app/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/astrand/ui/AstrandTestForm.h"
#include "exercise/astrand/ui/AstrandTestSettingsForm.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/RunWindowDriving.h"

struct RunChoices {
    bool automatic = false;
    int level = 0;
    bool cooldown = false;
    bool tags = false;
    bool borg = false;
};

class AstrandRunFixture : public ::testing::Test {
protected:
    explicit AstrandRunFixture(const ergosim::Profile& profile = *ergosim::Profile::Named("v11"))
        : port(profile) {}

    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().ComPort = 5;
        port.sim.SetHeartRate(140);
        port.sim.SetCadence(60);
        GetDataManager()->SetDatabase(OpenDatabase(DatabasePath(), prompts));
        CIxoGroup group;
        group.Name = "Club";
        CIxoGroup* stored = GetDataManager()->AddGroup(group);
        CIxoPerson person(stored);
        person.FirstName = "Nils";
        person.LastName = "Berg";
        person.Sex = "M";
        person.DateOfBirth = DateTime::EncodeDate(1980, 3, 1);
        person.Weight = 80750;
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
        dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm& info) {
            info.SupervisorEdit()->setText("Sue");
            info.AdditionalInfoMemo()->setPlainText(QString::fromStdString(typedInfo));
            return static_cast<int>(QDialog::Accepted);
        });
    }

    void TearDown() override {
        window.reset();
        // The process-wide manager outlives this file and these prompts.
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    std::string DatabasePath() const { return databaseDir.File("ixo.s3db"); }

    // Opens the window and runs its pre-test set-up with these choices.
    void Open(const RunChoices& choices) {
        dialogs.On<TAstrandTestSettingsForm>([choices](TAstrandTestSettingsForm& form) {
            form.AutomaticRadioGroup->SetItemIndex(choices.automatic ? 0 : 1);
            form.SetFitnessLevel(choices.level);
            form.CoolDownRadioGroup->SetItemIndex(choices.cooldown ? 0 : 1);
            form.TagsRadioGroup->SetItemIndex(choices.tags ? 0 : 1);
            form.BorgRadioGroup->SetItemIndex(choices.borg ? 0 : 1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            return static_cast<int>(QDialog::Accepted);
        });
        WindowContext context = main.Context();
        window = std::make_unique<TAstrandTestForm>(context, clock.Get());
        window->SetDialogRunner(dialogs.Runner());
        window->show();
        ASSERT_TRUE(ProcessUntil([&] { return window->State() != TBaseTestForm::RunState::Created; }));
    }

    // Polls until the test's ergometer answers, so the first samples hold readings.
    void WaitForReadings(int heartRate) { ASSERT_TRUE(PollUntilHeartRate(*window, clock, heartRate)); }

    void Start() {
        window->StartToolButtonClick();
        ASSERT_EQ(window->State(), TBaseTestForm::RunState::Running);
    }

    // One second of the run (two ticks).
    void Second() { RunOneSecond(*window, clock); }
    void RunUntilEnd(int maxSeconds = 600) { ::RunUntilEnd(*window, clock, maxSeconds); }
    unsigned ShownSecond() const { return window->CurrentTest()->GetSamples().back().Second; }

    std::string MemoText() const { return window->InfoMemo->toPlainText().toStdString(); }
    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }

    // The person's stored Astrand tests, read back through a fresh data manager on the same file.
    std::list<CIxoAstrand> StoredTests(RecordingPrompts& readPrompts) {
        reader = std::make_unique<CIxoBDataManager>(OpenDatabase(DatabasePath(), readPrompts));
        CIxoPerson* person = reader->FindPersonById(main.person->ID);
        if (!person) return {};
        std::list<CIxoAstrand> tests = reader->GetAstrandTests(person);
        for (CIxoAstrand& t : tests) reader->LoadAstrandTestData(t);
        return tests;
    }

    ScopedSettings settings;
    TempDir programDir;
    ScopedEnv programFolder{"TESVAL_PROGRAM_DIR", programDir.path()};
    SimulatedPort port;
    TempDir databaseDir;
    RecordingPrompts prompts;
    FakeMainWindow main;
    ManualClock clock;
    DialogScript dialogs;
    std::string typedInfo = "Good";
    std::unique_ptr<TAstrandTestForm> window;
    std::unique_ptr<CIxoBDataManager> reader;
};
