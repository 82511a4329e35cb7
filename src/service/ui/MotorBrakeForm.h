#pragma once
#include "service/ui/DeviceDialog.h"

class QButtonGroup;
class QSpinBox;

// "Motor": the current limit of the motor driver, and jogging the motor.
class MotorBrakeForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit MotorBrakeForm(QWidget* parent = nullptr);

    void ReadSettings();
    void SaveButtonClick();
    void ForwardSpeedButtonClick();
    void BackSpeedButtonClick();
    void StopSpeedButtonClick();

private:
    // "servo on" and the jogging current, when an interface is held.
    void Jog(int current);

    QSpinBox* current_;
    QButtonGroup* direction_;
};
