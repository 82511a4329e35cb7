#include "anaerobic/runframe/ui/GuiThreadTimer.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "exercise/frame/ui/IxoTimerDriver.h"

GuiThreadTimer::GuiThreadTimer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs, CIxoTimer::Clock clock)
    : Timer(std::move(task), intervalMs),
      // An interval of 0 would make every pass due: one millisecond is the finest the loop keeps.
      driver_(std::make_unique<CIxoTimerDriver>(
          true, [this] { OnBeat(); }, std::max<std::uint32_t>(intervalMs, 1), nullptr, std::move(clock))) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
}

GuiThreadTimer::~GuiThreadTimer() {
    running_ = false;
    driver_->Stop();
}

void GuiThreadTimer::Start() {
    running_ = true;
    FollowRunning();
}

void GuiThreadTimer::Stop() {
    running_ = false;
    FollowRunning();
}

void GuiThreadTimer::Reschedule() { driver_->Reschedule(); }

void GuiThreadTimer::OnBeat() {
    if (running_) Fire();
}

void GuiThreadTimer::FollowRunning() {
    CIxoTimerDriver* driver = driver_.get();
    // The schedule follows the latest Start or Stop, whichever thread it came
    // from and in whatever order the queued calls arrive.
    auto follow = [this, driver] {
        if (running_)
            driver->Resume();
        else
            driver->Pause();
    };
    if (driver->thread() == QThread::currentThread()) {
        follow();
        return;
    }
    // Through the driver: a call still queued when the timer goes is dropped with it.
    QMetaObject::invokeMethod(driver, follow, Qt::QueuedConnection);
}
