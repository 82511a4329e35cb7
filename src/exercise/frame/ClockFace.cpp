/*
 * Computes the stopwatch's counts and hand positions without drawing. PrecisionCount turns clock
 * time into whole intervals, and ClockFace turns elapsed seconds into minute, second and alarm.
 * The two share no state; the caller passes the elapsed seconds on.
 */
#include "exercise/frame/ClockFace.h"

#include <algorithm>

PrecisionCount::PrecisionCount(CIxoTimer::Clock clock)
    : clock_(clock ? std::move(clock) : CIxoTimer::Clock([] { return std::chrono::steady_clock::now(); })) {}

void PrecisionCount::SetEnabled(bool enabled) {
    enabled_ = enabled;
    counterReal_ = 0;
    counter_ = 0;
    start_ = enabled ? clock_() : std::chrono::steady_clock::time_point{};
}

void PrecisionCount::SetInterval(unsigned ms) {
    intervalMs_ = ms;
    // Disabling clears both counts, so intervals of the old length never mix with the new.
    SetEnabled(false);
}

void PrecisionCount::OnTimerEvent() {
    if (!enabled_ || intervalMs_ == 0) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start_).count();
    // Derived afresh from the start time: at 3400 ms with a 1000 ms interval this is 3, however
    // many events arrived, while counter_ counts the events.
    counterReal_ = static_cast<unsigned>(std::max<long long>(0, elapsed) / intervalMs_);
    ++counter_;
}

ClockFace::Geometry ClockFace::ForSize(int width, int height) {
    // A 200 by 300 area gives c = 100 and so lengths 90, 85 and 82.
    const int c = std::min(width, height) / 2;
    return {c - 10, c - 15, c - 18};
}

ClockFace::Update ClockFace::Advance(unsigned elapsedSeconds) {
    const int minute = static_cast<int>(elapsedSeconds / 60);
    Update update{minute, static_cast<int>(elapsedSeconds % 60), minute_ < minute, false};
    minute_ = update.minute;
    second_ = update.second;
    if (minute_ >= alarmMinute_ && second_ >= alarmSecond_ && !alarmDone_) {
        alarmDone_ = true;
        update.alarm = true;
    }
    return update;
}

void ClockFace::Reset() {
    alarmMinute_ = alarmSecond_ = minute_ = second_ = 0;
}

void ClockFace::AlarmSet(int minute, int second) {
    alarmMinute_ = minute;
    alarmSecond_ = second;
    alarmDone_ = false;
}
