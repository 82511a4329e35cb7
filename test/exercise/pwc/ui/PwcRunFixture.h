#pragma once
// A PWC run window over a real database file and a simulated ergometer, its
// dialogs scripted and its beats driven by a manual clock.
#include <QLineEdit>
#include <QSpinBox>
#include <list>
#include <string>
#include <vector>

#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/pwc/ui/PWCPrepForm.h"
#include "exercise/pwc/ui/PWCSettingsForm.h"
#include "exercise/pwc/ui/PWCTestForm.h"
#include "support/WaitUntil.h"
#include "support/ui/RunWindowFixture.h"

// Item indexes of the PWC settings dialog; -1 leaves the dialog's selection.
struct PwcChoices {
    int type = 1;
    int increase = 1;
    int start = 2;
    int maxHeartRate = 0;  // 0: the pre-test dialog's own value
    bool tags = false;
};

class PwcRunFixture : public RunWindowFixture<TPWCTestForm> {
protected:
    explicit PwcRunFixture(const ergosim::Profile& profile = *ergosim::Profile::Named("v11"))
        : RunWindowFixture(profile, 120) {
        typedInfo = "Good";
    }

    void SetUp() override {
        RunWindowFixture::SetUp();
        Settings::Instance().Cooldown = false;
        AddPerson({.weightGrams = weightGrams});
    }

    // Keeps the PWC values the end-of-test dialog showed.
    void FillInfoDialog(TNewTestInfoForm& info) override {
        RunWindowFixture::FillInfoDialog(info);
        endPwc.push_back(info.PwcEdit()->text().toStdString());
        endPwcKg.push_back(info.PwcKgEdit()->text().toStdString());
    }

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
        if (factory) window->SetEngineFactory(std::move(factory));
        ShowWindow();
    }

    int ShownSecond() const { return window->Engine()->GetSamples().back().Second; }

    // Sets the simulated heart rate in steps the ergometer's jump filter lets through.
    void RaiseHeartRate(int from, int to) {
        for (int bpm = from + 10; bpm <= to; bpm += 10) {
            port.sim.SetHeartRate(bpm);
            ASSERT_TRUE(WaitUntil([&] { return window->Engine()->Ergometer()->GetPulse() == bpm; })) << bpm;
        }
    }

    // The person's stored PWC tests, read back through a fresh data manager on the same file.
    std::list<CIxoPWC> StoredTests(RecordingPrompts& readPrompts) {
        CIxoPerson* person = StoredPerson(readPrompts);
        if (!person) return {};
        std::list<CIxoPWC> tests = reader->GetPWCTests(person);
        for (CIxoPWC& t : tests) reader->LoadPWCTestData(t);
        return tests;
    }

    int weightGrams = 80750;
    std::vector<int> settingsShownWith;
    std::vector<std::string> endPwc, endPwcKg;
};
