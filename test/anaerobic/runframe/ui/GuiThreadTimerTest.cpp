/*
 * Checks a timer whose ticks run in the GUI thread's event loop, so they come only while the test
 * processes events. The clock is passed in as a function; the test moves it forward and calls
 * Reschedule to have the timer look at it again.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <thread>

#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/runframe/ui/GuiThreadTimer.h"
#include "support/CountingTask.h"
#include "support/ui/EventWait.h"

using namespace std::chrono_literals;

namespace {

// Keeps events flowing for a fixed time, for checks that nothing more happens, where there is no
// condition to wait for.
void ProcessEventsFor(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

TEST(GuiThreadTimer, IsWhatTheFactoryGivesForAnIntervalNoThreadTimerTakes) {
    std::atomic<int> runs{0};
    // An interval of 0 is refused by ThreadTimer, so the factory has to choose the other kind.
    const std::unique_ptr<Timer> timer =
        SystemFactory::Instance().CreateTimer(std::make_unique<CountingTask>(runs), 0);
    ASSERT_NE(dynamic_cast<GuiThreadTimer*>(timer.get()), nullptr);
    timer->Start();
    EXPECT_TRUE(ProcessEventsUntil([&] { return runs >= 2; }));
}

TEST(GuiThreadTimer, StartingTwiceKeepsOneScheduleAndStopRunsNoFurtherTick) {
    auto now = std::chrono::steady_clock::now();
    std::atomic<int> runs{0};
    GuiThreadTimer timer(std::make_unique<CountingTask>(runs), 100, [&] { return now; });
    timer.Stop();  // never started: nothing happens
    timer.Start();
    // A second schedule would show as a second tick for the same 100 ms.
    timer.Start();
    now += 100ms;
    timer.Reschedule();
    ASSERT_TRUE(ProcessEventsUntil([&] { return runs == 1; }));
    ProcessEventsFor(30);
    EXPECT_EQ(runs, 1) << "one period, one tick";

    timer.Stop();
    // Three periods are overdue, yet a stopped timer must make up for none of them.
    now += 300ms;
    timer.Reschedule();
    ProcessEventsFor(30);
    EXPECT_EQ(runs, 1);
}

TEST(GuiThreadTimer, StartAndStopFromAnotherThreadArriveOnTheGuiThread) {
    auto now = std::chrono::steady_clock::now();
    std::atomic<int> runs{0};
    GuiThreadTimer timer(std::make_unique<CountingTask>(runs), 100, [&] { return now; });
    // The thread is joined at once, so Start has returned, but it takes effect only when this
    // thread processes events.
    std::thread([&] { timer.Start(); }).join();
    ProcessEventsFor(10);  // the queued start arrives; the schedule begins now
    now += 100ms;
    timer.Reschedule();
    ASSERT_TRUE(ProcessEventsUntil([&] { return runs == 1; }));

    now += 100ms;  // a period is due, but the stop comes first
    std::thread([&] { timer.Stop(); }).join();
    timer.Reschedule();
    ProcessEventsFor(30);
    EXPECT_EQ(runs, 1) << "no tick once Stop has returned";
}
