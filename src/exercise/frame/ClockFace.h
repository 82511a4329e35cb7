#pragma once
// What the stopwatch clock and its precision timer compute, apart from the
// drawing. The elapsed count follows a steady clock, not the number of timer
// events, so late or lost events skip a second on the face instead of
// slowing the clock down.
#include <chrono>
#include <functional>

#include "exercise/frame/IxoTimer.h"

// The count behind TPTimer: whole intervals since the last enabling.
class PrecisionCount {
public:
    explicit PrecisionCount(CIxoTimer::Clock clock = {});

    // Restarts both counts; enabling takes the start time.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // A new interval always needs a new enabling.
    void SetInterval(unsigned ms);
    unsigned Interval() const { return intervalMs_; }
    // One timer event.
    void OnTimerEvent();
    unsigned CounterReal() const { return counterReal_; }
    unsigned Counter() const { return counter_; }

private:
    CIxoTimer::Clock clock_;
    std::chrono::steady_clock::time_point start_{};
    unsigned intervalMs_ = 1000;
    unsigned counterReal_ = 0;
    unsigned counter_ = 0;
    bool enabled_ = false;
};

class ClockFace {
public:
    struct Geometry {
        int radius = 90;
        int secondHand = 85;
        int minuteHand = 82;
    };
    // The smaller side counts.
    static Geometry ForSize(int width, int height);

    struct Update {
        int minute, second;
        bool minuteChanged;
        bool alarm;
    };
    // The face for `elapsedSeconds`; the alarm fires once per AlarmSet, when
    // both the minute and the second have reached the alarm's.
    Update Advance(unsigned elapsedSeconds);
    void Reset();
    void AlarmSet(int minute, int second);
    int Minute() const { return minute_; }
    int Second() const { return second_; }

private:
    int minute_ = 0, second_ = 0;
    int alarmMinute_ = 0, alarmSecond_ = 0;
    bool alarmDone_ = false;
};
