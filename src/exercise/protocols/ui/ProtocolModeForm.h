#pragma once
#include <QDialog>

class RadioGroup;

// Chooses the protocol mode; its items are in the order power, l/min, force, ml/kg/min.
class TProtocolModeForm : public QDialog {
public:
    TProtocolModeForm(QWidget* parent, int* mode);
    void OkBitBtnClick();
    RadioGroup* ModeRadioGroup() const { return group_; }

private:
    int* mode_;
    RadioGroup* group_;
};
