#pragma once
#include "service/PrinterAndServo.h"
#include "service/ui/DeviceDialog.h"

class RadioGroup;

// "Servo": the unit the brake servo is controlled in. A new mode takes effect
// after the ergometer restarts, so Save ends with a reboot.
class ServoSetupForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit ServoSetupForm(QWidget* parent = nullptr);

    void ReadSettings();
    void SaveButtonClick();
    void DefaultButtonClick();

    ServoState State() const { return lastKnown_.state; }

private:
    void Show(const ServoValues& values);

    RadioGroup* mode_;
    RadioGroup* state_;
    ServoValues lastKnown_;
};
