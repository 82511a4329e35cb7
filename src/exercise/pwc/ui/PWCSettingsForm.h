#pragma once
// The PWC settings dialog: target heart rate, workload increase per stage and
// start workload. The run window keeps one for its lifetime, so a second run
// starts from the first run's choices.
#include <QDialog>
#include <QPushButton>

#include "exercise/frame/ui/RadioGroup.h"

class TPWCSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPWCSettingsForm(QWidget* parent = nullptr);

    // By the selected item, whatever its text says; 0 without a selection.
    int GetHRLimit() const;
    int GetIncreaseWatt() const;
    int GetStartWatt() const;

    RadioGroup* TypeRadioGroup;
    RadioGroup* IncreaseRadioGroup;
    RadioGroup* StartRadioGroup;
    QWidget* ButtonPanel;
    QPushButton* OkBitBtn;

private:
    void TranslateTexts();
};
