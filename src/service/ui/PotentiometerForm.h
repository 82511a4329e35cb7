#pragma once
#include "service/ui/DeviceDialog.h"

class QLabel;
class QTimer;

// "Potentiometer": the pendulum positions stored at the last calibration and
// the pendulum's reading now, refreshed every second.
class PotentiometerForm : public DeviceDialog {
    Q_OBJECT
public:
    explicit PotentiometerForm(QWidget* parent = nullptr);

    void ReadStoredPositions();
    void TimerTimer();
    bool IsRefreshing() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The explanation's group holds its text as the narrowest window wraps it.
    void FitExplanation();

    QLabel* advice_;
    QLabel* pot0_;
    QLabel* pot6_;
    QLabel* current_;
    QTimer* timer_;
};
