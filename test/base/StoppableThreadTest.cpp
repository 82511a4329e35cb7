/*
 * Drives a restartable worker thread with work that obeys its stop token, ignores it, throws, or
 * joins itself. The work runs on another thread, so the test body steers and observes it only
 * through atomics captured by reference. Where a change depends on scheduling, the tests poll with
 * WaitUntil instead of assuming a delay. The captured locals must outlive the work, so the tests
 * stop, join or reset the thread before they return.
 */
#include "base/StoppableThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// Runs until released, whatever the stop token says; counts the stop requests
// that reach it.
struct Stubborn {
    void operator()(std::stop_token stop) {
        // Runs on the thread that requests the stop, or right here if the request came first, and
        // at most once per launch.
        std::stop_callback count(stop, [this] { ++stopRequests; });
        // Set after the callback is registered, so a test that has seen running knows that a later
        // stop request will be counted.
        running = true;
        while (!released) std::this_thread::sleep_for(1ms);
        running = false;
    }

    std::atomic<bool> running{false}, released{false};
    std::atomic<int> stopRequests{0};
};

}  // namespace

TEST(StoppableThread, LaunchesOnceUntilStoppedThenAgain) {
    StoppableThread thread;
    std::atomic<int> runs{0};
    const auto obedient = [&](std::stop_token stop) {
        ++runs;
        while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
    };
    EXPECT_FALSE(thread.Stop()) << "never launched";
    EXPECT_TRUE(thread.Launch(obedient));
    EXPECT_FALSE(thread.Launch(obedient));
    EXPECT_TRUE(thread.Stop());
    EXPECT_FALSE(thread.Stop()) << "already stopped";
    EXPECT_TRUE(thread.Launch(obedient));
    // The first launch was stopped without waiting for it to begin, so reaching 2 also shows that
    // the early stop did not skip its work.
    ASSERT_TRUE(WaitUntil([&] { return runs == 2; }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(runs, 2);
}

TEST(StoppableThread, AStopRequestedBeforeTheWorkBeginsStillReachesItAndANewLaunchForgetsIt) {
    StoppableThread thread;
    std::atomic<bool> begin{false};
    // -1 means that the work has not looked at its token yet.
    std::atomic<int> seen{-1};
    const auto gated = [&](std::stop_token stop) {
        while (!begin) std::this_thread::sleep_for(1ms);
        seen = stop.stop_requested() ? 1 : 0;
    };
    ASSERT_TRUE(thread.Launch(gated));
    thread.RequestStop();
    begin = true;
    thread.Join();
    EXPECT_EQ(seen, 1);

    begin = false;
    ASSERT_TRUE(thread.Launch(gated));
    begin = true;
    thread.Join();
    EXPECT_EQ(seen, 0);
}

TEST(StoppableThread, AThreadThatOutlivesItsStopIsNotAbandoned) {
    // The optional lets the test choose the moment of destruction.
    std::optional<StoppableThread> thread(std::in_place, 20ms);
    Stubborn stubborn;
    const auto work = [&](std::stop_token stop) { stubborn(stop); };
    ASSERT_TRUE(thread->Launch(work));
    ASSERT_TRUE(WaitUntil([&] { return stubborn.running.load(); }));
    EXPECT_TRUE(thread->Stop()) << "Stop gives up waiting, and says so by true";
    EXPECT_TRUE(stubborn.running);
    EXPECT_TRUE(thread->Running());
    EXPECT_FALSE(thread->Launch(work)) << "no second thread beside the first";
    EXPECT_FALSE(thread->Stop());

    stubborn.released = true;
    ASSERT_TRUE(WaitUntil([&] { return !stubborn.running; }));
    // Closed again before the relaunch, or the second work would end at once.
    stubborn.released = false;
    ASSERT_TRUE(WaitUntil([&] { return thread->Launch(work); })) << "accepted once the first has ended";

    // The destructor asks the running work to stop and joins it: released only
    // by that request, the work must have ended when the destructor returns.
    ASSERT_TRUE(WaitUntil([&] { return stubborn.running.load(); }));
    // The count is 1 here, from the first work's stop, so the releaser waits for a second request.
    const int requests = stubborn.stopRequests;
    // A separate thread, because reset() below blocks until the work ends.
    std::thread releaser([&stubborn, requests] {
        WaitUntil([&] { return stubborn.stopRequests > requests; }, 60s);
        stubborn.released = true;
    });
    thread.reset();
    EXPECT_FALSE(stubborn.running);
    releaser.join();
}

TEST(StoppableThread, AnErrorInsideTheWorkEndsOnlyThatWork) {
    std::optional<StoppableThread> thread(std::in_place);
    std::atomic<int> runs{0};
    const auto failing = [&](std::stop_token) {
        ++runs;
        throw std::runtime_error("broken");
    };
    ASSERT_TRUE(thread->Launch(failing));
    // Launch refuses while the first work is still unwinding, hence the retry.
    ASSERT_TRUE(WaitUntil([&] { return thread->Launch(failing); }));
    ASSERT_TRUE(WaitUntil([&] { return runs == 2; }));
    // The second work may still be returning: the destructor joins it first.
    thread.reset();
}

TEST(StoppableThread, TheWorkMayWaitForItselfThroughJoin) {
    StoppableThread thread;
    std::atomic<bool> joined{false};
    ASSERT_TRUE(thread.Launch([&](std::stop_token) {
        // A thread cannot wait for its own end, so joined turns true only if Join returns here.
        thread.Join();
        joined = true;
    }));
    EXPECT_TRUE(WaitUntil([&] { return joined.load(); }));
    thread.Join();
    EXPECT_FALSE(thread.Running());
}
