#pragma once
// Where an export goes and which stretch of the test it covers. The dialog
// only collects the choice; the calling window writes the export.
#include <QDialog>
#include <string>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QSpinBox;

class TExportForm : public QDialog {
    Q_OBJECT
public:
    enum Destination { kClipboard = 0, kTextFile = 1, kSpreadsheetFile = 2 };
    enum Period { kWholeTest = 0, kChartLimits = 1, kCustomPeriod = 2 };

    explicit TExportForm(QWidget* owner);

    int DestinationIndex() const;
    int PeriodIndex() const;
    int CustomStart() const;  // seconds
    int CustomEnd() const;
    // Empty for the clipboard, and when the save dialog was cancelled: the
    // caller then exports nothing.
    const std::string& FileName() const { return fileName_; }

    void OkBitBtnClick();

private:
    void TranslateForm();

    QGroupBox* exportRadioGroup_;
    QButtonGroup* exportButtons_;
    QGroupBox* timeRadioGroup_;
    QButtonGroup* timeButtons_;
    QSpinBox* minUpDown_;
    QSpinBox* maxUpDown_;
    QPushButton* okBitBtn_;
    QPushButton* cancelBitBtn_;
    std::string fileName_;
};
