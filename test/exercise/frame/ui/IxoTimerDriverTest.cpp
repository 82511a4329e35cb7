#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "exercise/frame/ui/IxoTimerDriver.h"
#include "support/WaitLimit.h"
#include "support/ui/RunWindowHarness.h"

using namespace std::chrono;

namespace {

// The real clock plus a skew the test can add to, so that a busy main thread
// can be simulated without waiting for it.
struct SkewedClock {
    nanoseconds skew{0};
    CIxoTimer::Clock Get() {
        return [this] { return steady_clock::now() + skew; };
    }
};

void ProcessEventsFor(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// What a modal dialog does to the event loop.
void RunModalLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TEST(CIxoTimerDriver, ModalCallbackGetsNoNestedCallAndTheMissedPeriodsFollow) {
    ManualClock clock;
    int calls = 0;
    int depth = 0;
    int deepest = 0;
    CIxoTimerDriver* driver = nullptr;
    CIxoTimerDriver timer(false, [&] {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (calls == 1) {
            clock.now += 800ms;  // four periods fall due while the dialog is open
            driver->Resume();    // a callback touching its own timer must not open the door
            RunModalLoopFor(50);
        }
        --depth;
    }, 200, nullptr, clock.Get());
    driver = &timer;
    clock.now += 200ms;  // the first period is due when the timer event comes

    ASSERT_TRUE(ProcessEventsUntil([&] { return calls >= 5; }));
    EXPECT_EQ(deepest, 1);
    ProcessEventsFor(250);
    EXPECT_EQ(calls, 5) << "the next period is not due yet";
}

TEST(CIxoTimerDriver, NothingRunsAfterStopEvenWhenPeriodsAreOwed) {
    SkewedClock clock;
    int calls = 0;
    CIxoTimerDriver* driver = nullptr;
    CIxoTimerDriver timer(false, [&] {
        ++calls;
        clock.skew += 5s;
        // The window closes while the dialog is open.
        QTimer::singleShot(10, [&] { driver->Stop(); });
        RunModalLoopFor(50);
    }, 100, nullptr, clock.Get());
    driver = &timer;

    ASSERT_TRUE(ProcessEventsUntil([&] { return calls >= 1; }));
    ProcessEventsFor(100);
    EXPECT_EQ(calls, 1);
}

TEST(CIxoTimerDriver, PausedDriverStaysSilentUntilResumed) {
    int calls = 0;
    CIxoTimerDriver timer(true, [&] { ++calls; }, 10);
    ProcessEventsFor(60);
    EXPECT_EQ(calls, 0);

    timer.Resume();
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls >= 2; }));
    timer.Pause();
    const int atPause = calls;
    ProcessEventsFor(60);
    EXPECT_EQ(calls, atPause);
}
