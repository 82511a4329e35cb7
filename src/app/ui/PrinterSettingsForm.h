#pragma once
// The printer choice of File > Print Setup: OK makes the chosen printer the
// one all printing of this run uses.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
struct WindowContext;

class TPrinterSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSettingsForm(QWidget* owner);

    QComboBox* PrinterComboBox() const { return printerComboBox_; }
    void OKBitBtnClick();

private:
    void TranslateForm();

    QLabel* instructionLabel_;
    QComboBox* printerComboBox_;
    QPushButton* okBitBtn_;
    QPushButton* abortBitBtn_;
};

// The window factory's entry.
int RunPrinterSettings(WindowContext& context);
