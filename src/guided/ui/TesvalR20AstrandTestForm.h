#pragma once
// The guided Åstrand test window: the nine workloads with their target
// heart-rate bands, the pendulum force to set, the heart-rate entry and one
// grid row per minute.
#include <memory>

#include "guided/GuidedAstrandScript.h"
#include "guided/ui/TesvalR20BaseTestForm.h"

class RadioGroup;

class TTesvalR20AstrandTestForm : public TTesvalR20BaseTestForm, public AstrandGuideView {
    Q_OBJECT
public:
    static constexpr int kVisibleMinutes = 24;

    TTesvalR20AstrandTestForm(WindowContext& context, CIxoTimer::Clock clock = {},
                              std::string pictureFolder = {});
    ~TTesvalR20AstrandTestForm() override;

    // The test settings dialog, then the script for the chosen settings.
    void Prepare();
    GuidedAstrandScript* AstrandScript() const { return script_.get(); }

    void SetWorkloadChoice(bool enabled, int selected) override;

    RadioGroup* WorkloadRadioGroup;
    QGroupBox* HRGroupBox;
    QWidget* HeartRateMaleGroupBox;
    QWidget* HeartRateFemaleGroupBox;
    QLabel* PedalSpeedLabel;
    QLabel* PendelForceLabel;
    QLabel* HeartRateLabel;
    QFrame* EnterValuePanel;
    TGuidedEntryEdit* FirstRateEdit;

protected:
    GuidedScript* Script() override { return script_.get(); }
    std::string CaptionFormat() const override;
    void Analyze() override;

private:
    std::unique_ptr<GuidedAstrandScript> script_;
};

// The R10E/R20E "Åstrand" command: modal, for context.person.
int RunR20AstrandTestWindow(WindowContext& context);
