#pragma once
// An Astrand run window over a real database file and a simulated ergometer,
// its dialogs scripted and its beats driven by a manual clock.
#include <list>

#include "exercise/astrand/ui/AstrandTestForm.h"
#include "exercise/astrand/ui/AstrandTestSettingsForm.h"
#include "support/ui/RunWindowFixture.h"

struct RunChoices {
    bool automatic = false;
    int level = 0;
    bool cooldown = false;
    bool tags = false;
    bool borg = false;
};

class AstrandRunFixture : public RunWindowFixture<TAstrandTestForm> {
protected:
    explicit AstrandRunFixture(const ergosim::Profile& profile = *ergosim::Profile::Named("v11"))
        : RunWindowFixture(profile, 140) {
        typedInfo = "Good";
    }

    void SetUp() override {
        RunWindowFixture::SetUp();
        AddPerson({});
    }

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
        OpenWindow();
    }

    unsigned ShownSecond() const { return window->CurrentTest()->GetSamples().back().Second; }

    // The person's stored Astrand tests, read back through a fresh data manager on the same file.
    std::list<CIxoAstrand> StoredTests(RecordingPrompts& readPrompts) {
        CIxoPerson* person = StoredPerson(readPrompts);
        if (!person) return {};
        std::list<CIxoAstrand> tests = reader->GetAstrandTests(person);
        for (CIxoAstrand& t : tests) reader->LoadAstrandTestData(t);
        return tests;
    }
};
