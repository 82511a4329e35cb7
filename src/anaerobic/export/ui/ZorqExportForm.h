#pragma once
// The anaerobic export's destination dialog: the clipboard or a compact,
// extended or raw ".xls" file. The caller removes the items its exporter
// lacks before showing it; for a file item OK runs the save dialog, which
// never asks before an existing file (the export numbers the name instead).
#include <QDialog>
#include <string>

class QButtonGroup;
class QGroupBox;
class QPushButton;

class TZorqExportForm : public QDialog {
    Q_OBJECT
public:
    TZorqExportForm(QWidget* owner, std::string suggestedName);

    // Removes item `index`; the later items move up.
    void RemoveItem(int index);
    int ItemCount() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The save dialog's name; empty for the clipboard.
    const std::string& ChosenFileName() const { return chosenFileName_; }

    // OK: the clipboard accepts at once, a file once the save dialog gave a name.
    void BitBtn1Click();

private:
    void TranslateTexts();

    QGroupBox* exportRadioGroup_;
    QButtonGroup* items_;
    QPushButton* bitBtn1_;
    std::string suggestedName_;
    std::string chosenFileName_;
};
