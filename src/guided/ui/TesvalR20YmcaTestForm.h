#pragma once
// The guided YMCA test window: the workload tree under the current pendulum
// force, the heart-rate entry, one grid row per stage and the button that ends
// the test before the third stage.
#include <memory>

#include "guided/GuidedYmcaScript.h"
#include "guided/ui/TesvalR20BaseTestForm.h"

class TTesvalR20YmcaTestForm : public TTesvalR20BaseTestForm, public YmcaGuideView {
    Q_OBJECT
public:
    TTesvalR20YmcaTestForm(WindowContext& context, CIxoTimer::Clock clock = {},
                           std::string pictureFolder = {});
    ~TTesvalR20YmcaTestForm() override;

    // The test settings dialog, then the script, which draws the starting tree.
    void Prepare();
    GuidedYmcaScript* YmcaScript() const { return script_.get(); }

    void ShowTree(const YmcaWorkloadTree& tree) override;
    void MarkBranchTaken(int branch) override;
    void EnableStopButton(bool enabled) override;

    QGroupBox* WorkloadTreeGroupBox;
    QLabel* PendelForceCurrentLabel;
    QLabel* HeartRateCurrentLabel;
    QLabel* PendelForceNextLabel;
    QLineEdit* WorkloadMainEdit;
    QLineEdit* HRLeftEdit;
    QLineEdit* HRMiddleEdit;
    QLineEdit* HRRightEdit;
    QLineEdit* WorkloadLeftEdit;
    QLineEdit* WorkloadMiddleEdit;
    QLineEdit* WorkloadRightEdit;
    QLabel* SelectedPedalSpeedLabel;
    QLabel* PendelForceLabel;
    QLabel* HeartRateLabel;
    QFrame* EnterRatePanel;
    TGuidedEntryEdit* RateEdit;
    QPushButton* StopTestBitBtn;

protected:
    GuidedScript* Script() override { return script_.get(); }
    std::string CaptionFormat() const override;
    void Analyze() override;

private:
    std::unique_ptr<GuidedYmcaScript> script_;
};

// The R10E/R20E "YMCA" command: modal, for context.person.
int RunR20YmcaTestWindow(WindowContext& context);
