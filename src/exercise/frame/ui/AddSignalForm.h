#pragma once
// The dialog in which the operator attaches an external signal to a stored
// test: values typed, pasted or loaded from a file, separated by commas or by
// lines. It closes with OK only once the signal is stored.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <string>

#include "data/IxoBDataManager.h"
#include "exercise/frame/SignalImport.h"
#include "exercise/frame/ui/RadioGroup.h"

class TAddSignalForm : public QDialog {
    Q_OBJECT
public:
    // testLength in whole seconds is shown only; the signal is stored for `test`.
    TAddSignalForm(QWidget* owner, int testLength, signal_import::TestKey test,
                   CIxoBDataManager& data = *GetDataManager());

    QLineEdit* FileEdit;
    QToolButton* BrowseButton;
    QPlainTextEdit* FileMemo;
    QLineEdit* NameEdit;
    QLabel* CountLabel;
    QLabel* TestLengthLabel;
    RadioGroup* TypeRadioGroup;
    QPushButton* AddBitBtn;
    QPushButton* BitBtn1;

    void BrowseButtonClick();
    // Loads the file named in the file box (Enter in it does the same).
    void LoadFile();
    void UpdateValueCount();
    void AddBitBtnClick();

private:
    void TranslateForm();
    signal_values::Separator ImportType() const;
    void Report(signal_import::Problem problem);

    signal_import::TestKey test_;
    CIxoBDataManager& data_;
    QLabel* fileLabel_;
    QGroupBox* memoGroup_;
    QGroupBox* signalGroup_;
    QLabel* nameLabel_;
    QGroupBox* testGroup_;
    QLabel* countCaption_;
    QLabel* lengthCaption_;
};

// Shows the dialog modally for a stored test; true when a signal was stored,
// after which the caller reloads the test's signals.
bool RunAddSignalForm(QWidget* owner, int testLength, const signal_import::TestKey& test,
                      CIxoBDataManager& data = *GetDataManager());
