#pragma once
// The Astrand variant of the test settings dialog: adds the choice between
// automatic and manual workload control, and asks for the initial fitness
// level when automatic control is chosen.
#include <QFrame>
#include <functional>

#include "exercise/astrand/ui/SelectAutomaticControlForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"

class TAstrandTestSettingsForm : public TTestSettingsForm {
    Q_OBJECT
public:
    // Runs the level dialog modally; tests script it.
    using DialogRunner = std::function<int(QDialog&)>;

    TAstrandTestSettingsForm(QWidget* parent, CIxoTestSettings* testSettings, CIxoPerson* person,
                             TestPersonData* personData, TestSettings* runSettings, double today = 0);

    void SetFitnessLevel(int level) { levelDialog_.FitnessRadioGroup->SetItemIndex(level); }
    int GetFitnessLevel() const { return levelDialog_.FitnessRadioGroup->ItemIndex(); }
    void SetLevelDialogRunner(DialogRunner runner) { runLevelDialog_ = std::move(runner); }
    TSelectAutomaticControlForm& LevelDialog() { return levelDialog_; }

    RadioGroup* AutomaticRadioGroup;
    QFrame* Bevel1;

public Q_SLOTS:
    void OKBitBtnClick();

protected:
    std::string WeightCaption(bool metric) const override;

private:
    void TranslateForm();
    void Arrange();

    TSelectAutomaticControlForm levelDialog_;
    DialogRunner runLevelDialog_;
};
