/*
 * Checks how a manager runs active objects on threads: one thread per object at a time, a stop
 * that waits for a limited period, and a destructor that joins what still runs. The objects' loops
 * turn on atomic flags, which the test thread sets and reads while Run is under way. State reached
 * on the other thread is awaited with WaitUntil, since a successful Launch does not mean that Run
 * has begun.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

#include "anaerobic/runframe/ThreadAOManager.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// Runs until released, whatever RequestStop says; counts the requests.
class Stubborn : public ActiveObject {
public:
    using ActiveObject::ActiveObject;
    void Run() override {
        running = true;
        while (!released) std::this_thread::sleep_for(1ms);
        running = false;
    }
    void RequestStop() override { ++stopRequests; }

    std::atomic<bool> running{false}, released{false};
    std::atomic<int> stopRequests{0};
};

// Runs until asked to stop; counts its runs.
class Obedient : public ActiveObject {
public:
    using ActiveObject::ActiveObject;
    void Run() override {
        ++runs;
        while (!stop) std::this_thread::sleep_for(1ms);
    }
    void RequestStop() override { stop = true; }
    // Clears the last stop request; left set, it would make the next Run return at once.
    void PrepareRun() override { stop = false; }

    std::atomic<bool> stop{false};
    std::atomic<int> runs{0};
};

}  // namespace

TEST(ThreadAOManager, LaunchesOnceUntilStoppedThenAgain) {
    ThreadAOManager manager;
    Obedient object(manager);
    EXPECT_FALSE(manager.Stop(object)) << "never launched";
    EXPECT_TRUE(manager.Launch(object));
    EXPECT_FALSE(manager.Launch(object));
    EXPECT_TRUE(object.Stop());
    EXPECT_FALSE(object.Stop()) << "already stopped";
    object.Launch();
    // Run starts some time after Launch, so its second start is awaited before the object is
    // stopped.
    ASSERT_TRUE(WaitUntil([&] { return object.runs == 2; }));
    EXPECT_TRUE(object.Stop());
    EXPECT_EQ(object.runs, 2);
}

TEST(ThreadAOManager, AThreadThatOutlivesItsStopIsNotAbandoned) {
    // Stop waits only 20 ms here, which the stubborn object outlasts every time.
    std::optional<ThreadAOManager> manager(std::in_place, 20ms);
    Stubborn stubborn(*manager);
    ASSERT_TRUE(manager->Launch(stubborn));
    ASSERT_TRUE(WaitUntil([&] { return stubborn.running.load(); }));
    EXPECT_TRUE(stubborn.Stop()) << "Stop gives up waiting, and says so by true";
    EXPECT_TRUE(stubborn.running);
    EXPECT_FALSE(manager->Launch(stubborn)) << "no second thread beside the first";
    EXPECT_FALSE(manager->Stop(stubborn));

    stubborn.released = true;
    ASSERT_TRUE(WaitUntil([&] { return !stubborn.running; }));
    // Held again before the relaunch, so that the second Run stays in its loop until the
    // destructor's turn.
    stubborn.released = false;
    ASSERT_TRUE(WaitUntil([&] { return manager->Launch(stubborn); })) << "accepted once the first has ended";

    // The destructor asks the running object to stop and joins it: released only
    // by that request, the thread must have ended when the destructor returns.
    ASSERT_TRUE(WaitUntil([&] { return stubborn.running.load(); }));
    // The stops above have already counted requests, so the releaser waits for a number beyond
    // this one. Its limit of 60 s lets it end even if no request comes.
    const int requests = stubborn.stopRequests;
    std::thread releaser([&stubborn, requests] {
        WaitUntil([&] { return stubborn.stopRequests > requests; }, 60s);
        stubborn.released = true;
    });
    manager.reset();
    EXPECT_FALSE(stubborn.running);
    releaser.join();
}

TEST(ThreadAOManager, AnErrorInsideRunEndsOnlyThatThread) {
    class Failing : public ActiveObject {
    public:
        using ActiveObject::ActiveObject;
        void Run() override {
            ++runs;
            throw std::runtime_error("broken");
        }
        void RequestStop() override {}
        std::atomic<int> runs{0};
    };
    std::optional<ThreadAOManager> manager(std::in_place);
    Failing object(*manager);
    ASSERT_TRUE(manager->Launch(object));
    // The manager accepts the object again only when the first thread has ended. An exception
    // leaving a std::thread's function would call std::terminate, so it must be caught on the way.
    ASSERT_TRUE(WaitUntil([&] { return manager->Launch(object); }));
    ASSERT_TRUE(WaitUntil([&] { return object.runs == 2; }));
    // The second thread may still be leaving Run: the manager joins it before the object goes.
    manager.reset();
}
