#pragma once
// A WHO or YMCA run window over a real database file and a simulated
// ergometer, its dialogs scripted and its beats driven by a manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Settings.h"
#include "app/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/RunWindowDriving.h"

struct StageRunChoices {
    bool cooldown = false;
    bool tags = false;
};

template <class Form>
class StageRunFixture : public ::testing::Test {
protected:
    explicit StageRunFixture(const char* profile = "v11") : port(*ergosim::Profile::Named(profile)) {}

    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().ComPort = 5;
        port.sim.SetHeartRate(120);
        port.sim.SetCadence(60);
        GetDataManager()->SetDatabase(OpenDatabase(DatabasePath(), prompts));
        dialogs.template On<TNewTestInfoForm>([](TNewTestInfoForm& info) {
            info.SupervisorEdit()->setText("Sue");
            return static_cast<int>(QDialog::Accepted);
        });
    }

    void TearDown() override {
        window.reset();
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    // A man of 40 years and 100 days, 180 cm tall.
    void AddPerson(int weightGrams, const std::string& sex = "M") {
        CIxoGroup group;
        group.Name = "Club";
        CIxoGroup* stored = GetDataManager()->AddGroup(group);
        CIxoPerson person(stored);
        person.FirstName = "Nils";
        person.LastName = "Berg";
        person.Sex = sex;
        person.DateOfBirth = static_cast<double>(static_cast<int>(DateTime::Now() - 40 * 365.25 - 100));
        person.Weight = weightGrams;
        person.Height = 180;
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
    }

    std::string DatabasePath() const { return databaseDir.File("ixo.s3db"); }

    void Open(const StageRunChoices& choices) {
        dialogs.template On<TTestSettingsForm>([choices](TTestSettingsForm& form) {
            form.CoolDownRadioGroup->SetItemIndex(choices.cooldown ? 0 : 1);
            form.TagsRadioGroup->SetItemIndex(choices.tags ? 0 : 1);
            form.BorgRadioGroup->SetItemIndex(1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            return static_cast<int>(QDialog::Accepted);
        });
        WindowContext context = main.Context();
        window = std::make_unique<Form>(context, clock.Get());
        window->SetDialogRunner(dialogs.Runner());
        window->show();
        ASSERT_TRUE(ProcessUntil([&] { return window->State() != TBaseTestForm::RunState::Created; }));
    }

    void WaitForReadings(int heartRate) { ASSERT_TRUE(PollUntilHeartRate(*window, clock, heartRate)); }

    void Start() {
        window->StartToolButtonClick();
        ASSERT_EQ(window->State(), TBaseTestForm::RunState::Running);
    }

    void Second() { RunOneSecond(*window, clock); }
    void RunUntilSecond(unsigned second) {
        while (window->State() == TBaseTestForm::RunState::Running && ShownSecond() < second) Second();
    }
    void RunUntilEnd(int maxSeconds = 900) { ::RunUntilEnd(*window, clock, maxSeconds); }
    unsigned ShownSecond() const { return window->CurrentTest()->GetSamples().back().Second; }

    std::string MemoText() const { return window->InfoMemo->toPlainText().toStdString(); }
    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    // The person read back through a fresh data manager on the same file.
    CIxoPerson* StoredPerson(RecordingPrompts& readPrompts) {
        reader = std::make_unique<CIxoBDataManager>(OpenDatabase(DatabasePath(), readPrompts));
        return reader->FindPersonById(main.person->ID);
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
    std::unique_ptr<Form> window;
    std::unique_ptr<CIxoBDataManager> reader;
};
