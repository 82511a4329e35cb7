#pragma once
#include "service/ServiceSetup.h"
#include "service/ui/DeviceDialog.h"

class QCheckBox;
class QSpinBox;
class RadioGroup;

// "Service Setup": pedal speed references, the heart-rate deviation of the
// automatic test, the cycle constant, the signalling and the units.
class ServiceSetupForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit ServiceSetupForm(QWidget* parent = nullptr);

    void ReadSettings();
    void SaveButtonClick();
    void DefaultButtonClick();

    const ServiceSetupValues& LastKnown() const { return lastKnown_; }

private:
    void Show(const ServiceSetupValues& values);
    ServiceSetupControls Controls() const;

    RadioGroup* weight_;
    RadioGroup* distance_;
    RadioGroup* led_;
    RadioGroup* buzzer_;
    RadioGroup* bel_;
    QCheckBox* alarm_;
    QSpinBox* pedalReference_;
    QSpinBox* pedalMinimum_;
    QSpinBox* maxDeviation_;
    QSpinBox* cycleWhole_;
    QSpinBox* cycleHundredths_;
    ServiceSetupValues lastKnown_;
};
