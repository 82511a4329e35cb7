#pragma once
// Driving a run window through its beats on the manual clock, the same way for
// every test kind.
#include <QLabel>
#include <QString>
#include <chrono>

#include "exercise/frame/Test.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "support/ui/RunWindowHarness.h"

// Polls until the window shows this heart rate, so the first samples hold readings.
inline bool PollUntilHeartRate(TBaseTestForm& window, ManualClock& clock, int heartRate) {
    return ProcessUntil([&] {
        Beat(window.PollBeat(), clock, std::chrono::milliseconds(100));
        return window.HeartRateLabel->text() == QString::number(heartRate);
    });
}

// After a start: waits until the run's test has the ergometer's first reading, with which its
// clock starts (a new connection reads a turn later), so the ticks that follow each count.
inline bool WaitForFirstReading(TBaseTestForm& window) {
    return ProcessUntil([&] { return !window.CurrentTest() || window.CurrentTest()->ReadyForTick(); }, 10000);
}

// One second of the run: two ticks.
inline void RunOneSecond(TBaseTestForm& window, ManualClock& clock) {
    Beat(window.TickBeat(), clock, std::chrono::milliseconds(500));
    Beat(window.TickBeat(), clock, std::chrono::milliseconds(500));
}

inline void RunUntilEnd(TBaseTestForm& window, ManualClock& clock, int maxSeconds) {
    for (int i = 0; i < maxSeconds && window.State() == TBaseTestForm::RunState::Running; ++i)
        RunOneSecond(window, clock);
}
