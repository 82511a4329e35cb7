#pragma once
// The metronome tool window: nine lamps in a row; the two green centre lamps
// flash on every beat, and one lamp shows how far the measured cadence lies
// from the target.
#include <QFrame>
#include <QTimer>
#include <QWidget>
#include <array>

#include "exercise/frame/MetronomePacer.h"

class TMetronomeForm : public QWidget {
    Q_OBJECT
public:
    explicit TMetronomeForm(QWidget* parent = nullptr);

    void SetTargetRpm(unsigned rpm);
    void SetActualRpm(int rpm) { pacer_.SetActualRpm(rpm); }
    void Start();
    void Stop();
    void HideLamps();

    int BeatIntervalMs() const { return metronomeTimer_.interval(); }
    bool IsBeating() const { return metronomeTimer_.isActive(); }
    // The lamp of a position -4..4 (0: the left centre lamp).
    QFrame* Lamp(int position) const { return row_[position + 4]; }
    QFrame* RightCentreLamp() const { return rightCentre_; }

public Q_SLOTS:
    void MetronomeTimerTimer();
    void HelperTimerTimer();

private:
    MetronomePacer pacer_;
    std::array<QFrame*, 9> row_{};
    QFrame* rightCentre_ = nullptr;
    QTimer metronomeTimer_;
    QTimer helperTimer_;
};
