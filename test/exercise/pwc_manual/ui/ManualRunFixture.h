#pragma once
// A manual run window over a real database file, on a simulated ergometer or
// a fake one, its dialogs scripted and its beats driven by a manual clock.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "exercise/pwc_manual/ui/ManualForm.h"
#include "exercise/pwc_manual/ui/ManualSettingsForm.h"
#include "support/FakeBike.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"

class ManualRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().ComPort = 5;
        GetDataManager()->SetDatabase(OpenDatabase(DatabasePath(), prompts));
        CIxoGroup group;
        group.Name = "Club";
        CIxoPerson person(GetDataManager()->AddGroup(group));
        person.FirstName = "Lena";
        person.LastName = "Holm";
        person.Sex = "F";
        person.DateOfBirth = DateTime::EncodeDate(1985, 6, 1);
        person.Weight = 70500;
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
        dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm& info) {
            info.SupervisorEdit()->setText("Sue");
            ++infoDialogs;
            return static_cast<int>(QDialog::Accepted);
        });
    }

    void TearDown() override {
        window.reset();
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    std::string DatabasePath() const { return databaseDir.File("ixo.s3db"); }

    // Opens the window; a fake ergometer of this interface version unless
    // `simulated` (then the program's factory finds the simulator on COM5).
    void Open(std::optional<int> fakeVersion) {
        WindowContext context = main.Context();
        ::Test::BikeSource bikes;
        if (fakeVersion) {
            ergometer->interfaceVersion = *fakeVersion;
            bikes = [e = ergometer](bool, const std::string&) { return std::make_unique<FakeBike>(e); };
        }
        window = std::make_unique<TManualForm>(context, clock.Get(), bikes);
        window->SetDialogRunner(dialogs.Runner());
    }

    // Chooses a mode (ManualMode) through the settings dialog, which OK closes.
    void ChooseMode(int mode, bool tags = false) {
        dialogs.On<TManualSettingsForm>([mode, tags](TManualSettingsForm& form) {
            form.ModeRadioGroup->SetItemIndex(static_cast<int>(IndexOfMode(mode)));
            form.TagsCheckBox->setChecked(tags);
            form.OkBitBtnClick();
            return static_cast<int>(QDialog::Accepted);
        });
        window->SettingsToolButtonClick();
    }

    void Tick() { Beat(*window->TestBeat(), clock, std::chrono::milliseconds(500)); }
    void Second() {
        Tick();
        Tick();
    }

    std::list<CIxoManual> StoredTests(RecordingPrompts& readPrompts) {
        reader = std::make_unique<CIxoBDataManager>(OpenDatabase(DatabasePath(), readPrompts));
        CIxoPerson* person = reader->FindPersonById(main.person->ID);
        if (!person) return {};
        std::list<CIxoManual> tests = reader->GetManualTests(person);
        for (CIxoManual& t : tests) reader->LoadManualTestData(t);
        return tests;
    }

    bool Shown(const std::string& text) const {
        const std::vector<std::string> texts = prompts.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("ManualForm", key); }

    ScopedSettings settings;
    TempDir databaseDir;
    RecordingPrompts prompts;
    FakeMainWindow main;
    ManualClock clock;
    DialogScript dialogs;
    std::shared_ptr<FakeErgometer> ergometer = std::make_shared<FakeErgometer>();
    std::unique_ptr<TManualForm> window;
    std::unique_ptr<CIxoBDataManager> reader;
    int infoDialogs = 0;
};
