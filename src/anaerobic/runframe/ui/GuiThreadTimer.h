#pragma once
#include <atomic>
#include <memory>

#include "anaerobic/runframe/Timer.h"
#include "exercise/frame/IxoTimer.h"

class CIxoTimerDriver;

// The fallback when no precise timer can be had: the beat is delivered by the
// GUI thread's event loop, so ticks are late while that thread is busy. Built
// and destroyed on the GUI thread; Start and Stop from any other thread arrive
// there as queued calls, and no tick runs once Stop has returned.
class GuiThreadTimer : public Timer {
public:
    // A test may give the schedule its own clock.
    GuiThreadTimer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs, CIxoTimer::Clock clock = {});
    ~GuiThreadTimer() override;

    void Start() override;
    void Stop() override;

    // For a test that moved the injected clock: looks at the schedule now.
    void Reschedule();

private:
    void OnBeat();
    void FollowRunning();

    std::unique_ptr<CIxoTimerDriver> driver_;
    std::atomic<bool> running_{false};
};
