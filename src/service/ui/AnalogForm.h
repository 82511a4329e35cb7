#pragma once
#include "service/ui/DeviceDialog.h"

class QPushButton;
class QSpinBox;

// "Analog Setup": the two variables of the analogue input by which an external
// device steers the brake, and switching that control on.
class AnalogForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit AnalogForm(QWidget* parent = nullptr);

    void ReadSettings();
    void SaveButtonClick();
    void OnOffButtonClick();

private:
    QSpinBox* max_;
    QSpinBox* mode_;
    QPushButton* onOff_;
};
