/*
 * Declares the calibration window: counter_ picks what the next click does, arrowStep_ holds the
 * highlighted step and running_ marks the time spent inside RunCalibration.
 */
#pragma once
#include "service/ui/ExchangeDialog.h"
#include <array>

#include "service/ErgometerLink.h"

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Calibration": two preparation screens, then the ergometer's own
// calibration of the pendulum potentiometer, followed step by step.
class Cal2Form : public ExchangeDialog {
    Q_OBJECT
public:
    explicit Cal2Form(QWidget* parent = nullptr);

    void ContinueButtonClick();
    void AbortBitBtnClick();
    void ShowStep(int step);

    int Counter() const { return counter_; }
    int ArrowStep() const { return arrowStep_; }
    bool IsRunning() const { return running_; }
    ErgometerLink& Link() { return link_; }

protected:
    bool ExchangeRunning() const override { return running_; }

private:
    void Run();
    void AddLine(const QString& line);

    std::array<QLabel*, 7> steps_{};
    // Stored values for the 0, 2, 4 and 6 kp rows, filled in after a finished run.
    std::array<QLabel*, 4> positions_{};
    QLabel* arrow_;
    QGridLayout* stepGrid_;
    QPlainTextEdit* memo_;
    QPushButton* continue_;
    QPushButton* close_;
    ErgometerLink link_;
    // Starts at 1 because the constructor already shows the belt text of screen 0.
    int counter_ = 1;
    int arrowStep_ = 0;
    bool running_ = false;
};
