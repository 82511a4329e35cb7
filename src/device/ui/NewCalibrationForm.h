#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "device/CalibrationRun.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The brake calibration wizard: instructions, then the ergometer's own
// calibration run with an arrow following the weights it asks for, then the
// potentiometer readings it stored. The run polls on a thread of its own; the
// window cannot be closed while it runs.
class TNewCalibrationForm : public QDialog {
public:
    static constexpr int kSteps = 7;  // START, SET 0 kp, HOLD 0/2/4/6 kp, FINISHED

    explicit TNewCalibrationForm(QWidget* owner, DeviceToolTiming timing = DeviceToolTiming::Current());
    ~TNewCalibrationForm() override;

    void ContinueButtonClick();
    void AbortBitBtnClick();
    void ShowStep(int step);
    // What the run reports, on the GUI thread.
    void OnRunEvent(const CalibrationRun::Event& event);
    void done(int result) override;

    int PressCounter() const { return pressCounter_; }
    int ArrowStep() const { return arrowStep_; }
    bool IsRunning() const { return run_->IsRunning(); }
    // The memo's entries, one per line.
    QStringList MemoLines() const;

    QPushButton* AbortBitBtn;
    QPushButton* ContinueButton;
    QGroupBox* CalibrationInstructionsGroupBox;
    QPlainTextEdit* CalMemo;
    QGroupBox* CalibrationStepsGroupBox;
    QLabel* ArrowImage;
    std::array<QLabel*, kSteps> StepLabels{};  // StartLabel ... FinishedLabel
    std::array<QLabel*, 4> PotLabels{};         // Pot0Label, Pot2Label, Pot4Label, Pot6Label

private:
    void TranslateForm();
    void AddToMemo(const QString& text);
    // A run that did not finish: the high beep, and the next press shows the first instructions.
    void StartOver();
    void SetBold(QLabel* label, bool bold);

    QGridLayout* stepsGrid_;
    int pressCounter_ = 0;
    int arrowStep_ = 0;
    std::unique_ptr<CalibrationRun> run_;
};
