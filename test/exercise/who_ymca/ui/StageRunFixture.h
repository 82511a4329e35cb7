#pragma once
// A WHO or YMCA run window over a real database file and a simulated
// ergometer, its dialogs scripted and its beats driven by a manual clock.
#include "exercise/frame/ui/TestSettingsForm.h"
#include "support/ui/RunWindowFixture.h"

struct StageRunChoices {
    bool cooldown = false;
    bool tags = false;
};

template <class Form>
class StageRunFixture : public RunWindowFixture<Form> {
protected:
    explicit StageRunFixture(const char* profile = "v11") : StageRunFixture(*ergosim::Profile::Named(profile)) {}
    explicit StageRunFixture(const ergosim::Profile& profile) : RunWindowFixture<Form>(profile, 120) {}

    // A man (or woman) of 40 years and 100 days, 180 cm tall.
    void AddPerson(int weightGrams, const std::string& sex = "M") {
        RunWindowFixture<Form>::AddPerson({.sex = sex,
                                           .dateOfBirth = static_cast<double>(static_cast<int>(DateTime::Now() - 40 * 365.25 - 100)),
                                           .weightGrams = weightGrams,
                                           .heightCm = 180});
    }

    void Open(const StageRunChoices& choices) {
        this->dialogs.template On<TTestSettingsForm>([choices](TTestSettingsForm& form) {
            form.CoolDownRadioGroup->SetItemIndex(choices.cooldown ? 0 : 1);
            form.TagsRadioGroup->SetItemIndex(choices.tags ? 0 : 1);
            form.BorgRadioGroup->SetItemIndex(1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            return static_cast<int>(QDialog::Accepted);
        });
        this->OpenWindow();
    }

    void RunUntilSecond(unsigned second) {
        while (this->window->State() == TBaseTestForm::RunState::Running && ShownSecond() < second) this->Second();
    }
    void RunUntilEnd(int maxSeconds = 900) { RunWindowFixture<Form>::RunUntilEnd(maxSeconds); }
    unsigned ShownSecond() const { return this->window->CurrentTest()->GetSamples().back().Second; }
};
