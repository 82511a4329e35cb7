#pragma once
// Asked before a group comparison prints: whether the report's table names
// the persons. The choice is written into the caller's flag whenever the
// dialog closes, with Print, Cancel or Esc alike; every opening starts on
// "Show All Names".
#include <QDialog>

class RadioGroup;
class QPushButton;

class TCompareReportPrintOptionsForm : public QDialog {
    Q_OBJECT
public:
    TCompareReportPrintOptionsForm(QWidget* owner, bool* showNames);

    RadioGroup* ShowNamesRadioGroup() const { return radioGroup_; }
    QPushButton* PrintBitBtn() const { return print_; }
    QPushButton* CancelBitBtn() const { return cancel_; }

    void done(int result) override;

private:
    void TranslateTexts();

    bool* showNames_;
    RadioGroup* radioGroup_;
    QPushButton* print_;
    QPushButton* cancel_;
};
