#pragma once
#include <array>

#include "service/PrinterAndServo.h"
#include "service/ui/DeviceDialog.h"

class QSpinBox;
class RadioGroup;

// "Printer Settings": page margins, logging interval, page length and the
// report language of the printer attached to the ergometer.
class PrinterForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit PrinterForm(QWidget* parent = nullptr);

    void ReadSettings();
    void SaveButtonClick();
    void DefaultButtonClick();

private:
    void Show(const PrinterValues& values);

    std::array<QSpinBox*, 4> numbers_{};
    RadioGroup* language_;
    PrinterValues lastKnown_;
};
