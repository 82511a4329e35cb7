#pragma once
#include "service/ui/DeviceDialog.h"

class RadioGroup;

// "Select External Device Type": who controls the ergometer over the serial
// line. Save writes the type and restarts the ergometer, then closes with OK.
class ECGForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit ECGForm(QWidget* parent = nullptr);

    void ReadSettings();
    void SaveButtonClick();

private:
    RadioGroup* type_;
};
