#pragma once
// Delivers a CIxoTimer's beat on the main thread. No worker thread is involved,
// so nothing ever blocks waiting for the GUI thread. Where the system offers
// a timer file descriptor, the wake-up is armed at the due time to the
// nanosecond; a QTimer, which counts whole milliseconds, is the fallback.
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <memory>

#include "exercise/frame/IxoTimer.h"

class CIxoTimerDriver : public QObject {
    Q_OBJECT
public:
    CIxoTimerDriver(bool createSuspended, CIxoTimer::Callback callback, std::int64_t intervalMs,
                    QObject* parent = nullptr, CIxoTimer::Clock clock = {});
    ~CIxoTimerDriver() override;

    void Pause();
    void Resume();
    void ResumeFrom(std::chrono::steady_clock::time_point start);
    bool IsPaused() const { return schedule_.IsPaused(); }
    // For good: after it returns no callback runs, not even one that fell due
    // while a callback had a modal dialog open.
    void Stop();
    // Looks at the schedule again now: a test that moved the injected clock
    // calls it, so a period it made due is delivered at once.
    void Reschedule() { ScheduleNextPass(); }
    std::chrono::nanoseconds TimeUntilDue() const { return schedule_.TimeUntilDue(); }
    bool IsStopped() const { return stopped_; }

private:
    void OnTimeout();
    void ScheduleNextPass();
    void ArmWakeUp(std::chrono::nanoseconds left);
    void Disarm();

    CIxoTimer schedule_;
    QTimer timer_;
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> wakeUp_;  // on timerFd_
    bool delivering_ = false;
    bool stopped_ = false;
    // Lets a delivery notice that its callback deleted this object.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
