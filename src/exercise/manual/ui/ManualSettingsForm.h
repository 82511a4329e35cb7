#pragma once
// The settings of the manual run window: the workload mode, the metronome
// cadence and whether the tag window is used. It edits the run window's three
// values in place, and writes them only when the user confirms with OK.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include "exercise/frame/ui/RadioGroup.h"

class TManualSettingsForm : public QDialog {
    Q_OBJECT
public:
    // mode is a ManualMode.
    TManualSettingsForm(QWidget* owner, int& cadence, int& mode, bool& tags);

    RadioGroup* ModeRadioGroup;
    RadioGroup* MetronomeRadioGroup;
    QSpinBox* RpmUpDown;
    QGroupBox* MiscGroupBox;
    QCheckBox* TagsCheckBox;
    QPushButton* OkBitBtn;
    QPushButton* CancelBitBtn;

public Q_SLOTS:
    void FormShow();
    void OkBitBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void TranslateForm();
    void PlaceCustomCadence();

    int& cadence_;
    int& mode_;
    bool& tags_;
};
