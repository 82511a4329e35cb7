#pragma once
// The analogue stopwatch face that runs on a TPTimer (second hand,
// triangular minute hand, an event every second and an alarm once per
// AlarmSet).
#include <QWidget>

#include "exercise/frame/ClockFace.h"
#include "exercise/frame/ui/PTimer.h"

class TClock : public QWidget {
    Q_OBJECT
public:
    explicit TClock(QWidget* parent = nullptr, CIxoTimer::Clock clock = {});

    void ResetClock();
    void StartClock();
    void StopClock();
    void AlarmSet(int minute, int second) { face_.AlarmSet(minute, second); }
    void SetBeepWhenAlarm(bool on) { beepWhenAlarm_ = on; }

    int Minute() const { return face_.Minute(); }
    int Second() const { return face_.Second(); }
    ClockFace::Geometry Geometry() const { return geometry_; }
    TPTimer& Timer() { return timer_; }

Q_SIGNALS:
    void OnAlarm(int minute, int second);
    void OnEverySecond(int minute, int second);

public Q_SLOTS:
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override { return {200, 200}; }

private:
    TPTimer timer_;
    ClockFace face_;
    ClockFace::Geometry geometry_;
    bool beepWhenAlarm_ = false;
};
