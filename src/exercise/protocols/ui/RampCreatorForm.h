#pragma once
// The editor of one incremental protocol: a new one, or a copy of a cached one
// that Save writes back through the data manager.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <optional>

#include "data/IxoProtocols.h"

class CIxoBDataManager;
class QChart;
class QLineSeries;
class QValueAxis;
class RadioGroup;

class TRampCreatorForm : public QDialog {
    Q_OBJECT
public:
    // `protocol`: the cached protocol to edit (read only; Save hands a changed
    // copy to the data manager), or null for a new one.
    TRampCreatorForm(QWidget* parent, const CIxoRampProtocol* protocol, CIxoBDataManager& data);

    void TranslateTexts();
    void DrawProtocolChart();
    void ModeRadioGroupClick();
    // Stores the protocol; the window closes only when it was stored.
    void SaveBitBtnClick();

    // One phase's duration fields; the minutes' rule runs on the user's changes only.
    struct Duration {
        QSpinBox* minutes;
        QSpinBox* seconds;
        int Seconds() const { return minutes->value() * 60 + seconds->value(); }
    };
    Duration WarmupDuration() const { return warmupTime_; }
    Duration StepDuration() const { return stepTime_; }
    Duration CooldownDuration() const { return cooldownTime_; }
    QCheckBox* WarmupCheckBox() const { return warmup_; }
    QCheckBox* CooldownCheckBox() const { return cooldown_; }
    QCheckBox* IncludesPersonWeightCheckBox() const { return includesWeight_; }
    QSpinBox* WarmupWorkloadCSpinEdit() const { return warmupWorkload_; }
    QSpinBox* StartWorkloadCSpinEdit() const { return startWorkload_; }
    QSpinBox* StepIncreaseCSpinEdit() const { return stepIncrease_; }
    QSpinBox* CooldownWorkloadCSpinEdit() const { return cooldownWorkload_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* CreatorEdit() const { return creator_; }
    QPlainTextEdit* InfoMemo() const { return info_; }
    RadioGroup* ModeRadioGroup() const { return mode_; }
    QLineSeries* PowerForceSeries() const { return series_; }
    QValueAxis* LeftAxis() const { return leftAxis_; }
    QPushButton* SaveBitBtn() const { return save_; }
    QPushButton* CancelBitBtn() const { return cancel_; }

private:
    QWidget* BuildDescription();
    QWidget* BuildProtocol();
    QWidget* BuildChart();
    QWidget* BuildInformation();
    QSpinBox* WorkloadField(const char* name, int maximum, int value);
    Duration DurationFields(const char* minutesName, const char* secondsName);
    void MinutesChangedByUser(const Duration& phase);
    void PhaseCheckBoxClick(QCheckBox* box, QSpinBox* workload, const Duration& phase);
    void Load(const CIxoRampProtocol& protocol);
    static void SetDuration(const Duration& phase, int seconds);
    CIxoRampProtocol FromControls() const;

    CIxoBDataManager& data_;
    std::optional<CIxoRampProtocol> edited_;
    RadioGroup* mode_;
    QLineEdit* name_;
    QLineEdit* creator_;
    QPlainTextEdit* info_;
    QCheckBox* warmup_;
    QCheckBox* cooldown_;
    QCheckBox* includesWeight_;
    QSpinBox* warmupWorkload_;
    QSpinBox* startWorkload_;
    QSpinBox* stepIncrease_;
    QSpinBox* cooldownWorkload_;
    Duration warmupTime_{};
    Duration stepTime_{};
    Duration cooldownTime_{};
    QChart* chart_;
    QLineSeries* series_;
    QValueAxis* bottomAxis_;
    QValueAxis* leftAxis_;
    QPushButton* save_;
    QPushButton* cancel_;
};
