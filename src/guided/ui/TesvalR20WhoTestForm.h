#pragma once
// The guided WHO test window: the proposed power range and heart-rate hint of
// each level, the workload and heart-rate entries, the pendulum force of the
// typed workload and one grid row per level.
#include <memory>
#include <optional>

#include "guided/GuidedWhoScript.h"
#include "guided/ui/TesvalR20BaseTestForm.h"

class TTesvalR20WhoTestForm : public TTesvalR20BaseTestForm, public WhoGuideView {
    Q_OBJECT
public:
    // Both power-limit files from `folder`; nullopt, after the message naming the
    // file, when one is missing or damaged: the window must not open then.
    static std::optional<std::pair<WhoPowerLimits, WhoPowerLimits>> LoadLimits(const std::string& folder);

    TTesvalR20WhoTestForm(WindowContext& context, WhoPowerLimits menLimits, WhoPowerLimits womenLimits,
                          CIxoTimer::Clock clock = {}, std::string pictureFolder = {});
    ~TTesvalR20WhoTestForm() override;

    // The test settings dialog (it may change the weight), then the script and the hints.
    // `today` is the day the age is counted to.
    void Prepare(double today);
    GuidedWhoScript* WhoScript() const { return script_.get(); }

    void ShowLevelHints(const std::array<std::string, 3>& power,
                        const std::array<std::string, 3>& heartRate) override;

    QGroupBox* TestInfoGroupBox;
    std::array<QLineEdit*, 3> PowerRangeEdits;
    std::array<QLineEdit*, 3> HRRangeEdits;
    QLabel* PedalingSpeedLabel;
    QLabel* PendelForceLabel;
    QLabel* WorkloadLabel;
    QLabel* HeartRateLabel;
    QFrame* EnterWorkloadPanel;
    QFrame* EnterRatePanel;
    TGuidedEntryEdit* WorkloadEdit;
    TGuidedEntryEdit* RateEdit;

protected:
    GuidedScript* Script() override { return script_.get(); }
    std::string CaptionFormat() const override;
    void Analyze() override;

private:
    WhoPowerLimits menLimits_, womenLimits_;
    std::unique_ptr<GuidedWhoScript> script_;
};

// The R10E/R20E "WHO" command: modal, for context.person; refused without the power-limit files.
int RunR20WhoTestWindow(WindowContext& context);
