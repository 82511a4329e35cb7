/*
 * Checks a timer that runs its task on a thread of its own, from the interval it accepts to what
 * Stop promises. The tasks count their ticks in atomics, and the test waits for counts instead of
 * fixed times. Stop may be called while a tick is blocked on a lock the caller holds, so it must
 * not wait for that tick.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "anaerobic/runframe/ThreadTimer.h"
#include "support/CountingTask.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

TEST(ThreadTimer, AnIntervalOfZeroIsRefusedAndTheTaskStaysWithTheCaller) {
    std::atomic<int> runs{0};
    std::unique_ptr<Task> task = std::make_unique<CountingTask>(runs);
    EXPECT_THROW(ThreadTimer(std::move(task), 0), Timer::EIntervalOutOfRange);
    // The constructor throws before it takes the task over, so the caller still owns it and can
    // hand it to another timer.
    ASSERT_NE(task, nullptr);
}

TEST(ThreadTimer, RunsItsTaskOnItsOwnThreadWhileStarted) {
    std::atomic<int> runs{0};
    std::atomic<bool> onOtherThread{true};
    const auto testThread = std::this_thread::get_id();
    ThreadTimer timer(std::make_unique<CountingTask>(runs,
                                                     [&] {
                                                         if (std::this_thread::get_id() == testThread)
                                                             onOtherThread = false;
                                                     }),
                      1);
    timer.Stop();  // never started: nothing happens
    timer.Start();
    timer.Start();
    ASSERT_TRUE(WaitUntil([&] { return runs >= 3; }));
    timer.Stop();
    timer.Start();
    // Counted from here, so that ticks from before the stop cannot satisfy the wait.
    const int before = runs;
    ASSERT_TRUE(WaitUntil([&] { return runs >= before + 3; })) << "started again after a stop";
    EXPECT_TRUE(onOtherThread);
}

TEST(ThreadTimer, StopNeverWaitsForATickThatWaitsForTheStopper) {
    std::recursive_mutex runLock;
    std::atomic<int> runs{0};
    std::atomic<bool> waiting{false};
    ThreadTimer timer(std::make_unique<CountingTask>(runs,
                                                     [&] {
                                                         // Tells the test that the tick is under way before
                                                         // it blocks, so Stop is certain to meet a tick in
                                                         // progress.
                                                         waiting = true;
                                                         std::lock_guard lock(runLock);
                                                     }),
                      1);
    {
        std::lock_guard lock(runLock);
        timer.Start();
        ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
        timer.Stop();  // the tick is blocked on runLock, held here
    }
    // With the lock released the blocked tick finishes and is counted, the one tick allowed to end
    // after Stop.
    ASSERT_TRUE(WaitUntil([&] { return runs == 1; }));
    std::this_thread::sleep_for(20ms);  // twenty periods a tick after Stop would take
    EXPECT_EQ(runs, 1) << "no tick after Stop";
}
