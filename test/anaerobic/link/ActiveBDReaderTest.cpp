/*
 * Runs the reader of bike data as an active object and checks how it starts, rests and stops.
 * Packets fed to a simulated line pass through the reader to an attached observer, which collects
 * their stamps under a lock because they arrive on another thread. One manager starts a real
 * thread at once; the other holds the launch back, so that a stop request can be placed before the
 * run begins. The tests wait for conditions, such as a number of reads, instead of fixed times.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "anaerobic/link/ActiveBDReader.h"
#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/runframe/ThreadAOManager.h"
#include "support/ByteVectorLink.h"
#include "support/FakeBikeLink.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// OnPulse is called on the reader's thread while the test asks for the pulses on its own, so both
// take the lock. Pulses returns a copy, which stays valid while more arrive.
class PulseCounter : public BikeObserver {
public:
    void OnPulse(int stamp) override {
        std::lock_guard lock(mutex_);
        pulses_.push_back(stamp);
    }
    void OnBeat(int) override {}
    void OnEvent(int) override {}
    std::vector<int> Pulses() {
        std::lock_guard lock(mutex_);
        return pulses_;
    }

private:
    std::mutex mutex_;
    std::vector<int> pulses_;
};

// Prepares a launch as a manager does, and runs it only when the test says so.
class DeferredManager : public ActiveObjectManager {
public:
    bool Launch(ActiveObject& object) override {
        // Prepared at the launch and not in RunPending: a stop requested between the two must
        // still be in force when the object runs.
        PrepareObject(object);
        // Only the address is kept, so the object has to live until RunPending has returned.
        pending_ = &object;
        return true;
    }
    bool Stop(ActiveObject&) override { return true; }
    // Runs the launched object on a thread of its own; true when it ended in time.
    bool RunPending() {
        std::atomic<bool> ended{false};
        std::thread thread([&] {
            RunObject(*pending_);
            ended = true;
        });
        const bool inTime = WaitUntil([&] { return ended.load(); });
        // Without this a run that doesn't end by itself would block the join below for good; the
        // test is to fail, not hang.
        if (!inTime) pending_->RequestStop();
        thread.join();
        return inTime;
    }

private:
    ActiveObject* pending_ = nullptr;
};

// The line is declared before the reader because members are initialised in that order and the
// reader's link is built from the line. The test keeps its share of the line to feed it and to
// count reads.
struct ReaderOnLine {
    ReaderOnLine() : line(std::make_shared<FakeBikeLine>()), reader(std::make_unique<FakeBikeLink>(line)) {}
    std::shared_ptr<FakeBikeLine> line;
    BikeDataReader reader;
};

}  // namespace

TEST(ActiveBDReader, ReadsPacketsOnItsThreadUntilStopped) {
    ReaderOnLine r;
    PulseCounter counter;
    // Attached before the launch, so that no pulse can be read before there is someone to count
    // it.
    r.reader.Attach(counter);
    ThreadAOManager manager;
    ActiveBDReader thread(manager, r.reader);
    thread.Launch();
    for (std::uint32_t stamp : {5u, 6u, 7u}) r.line->Feed(SprintPacket(0x80, stamp));
    // Waits for all three before the stop, which could otherwise cut off packets not yet read.
    ASSERT_TRUE(WaitUntil([&] { return counter.Pulses().size() == 3; }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(counter.Pulses(), (std::vector<int>{5, 6, 7}));
}

TEST(ActiveBDReader, AStopRequestedBeforeTheThreadRunsStillStopsIt) {
    ReaderOnLine r;
    DeferredManager manager;
    ActiveBDReader thread(manager, r.reader);
    thread.Launch();
    thread.RequestStop();
    EXPECT_TRUE(manager.RunPending());
    // The run ended because it saw the request before its first step, not after it.
    EXPECT_EQ(r.line->Reads(), 0u);

    // A new launch forgets the old request.
    thread.Launch();
    // RunPending blocks this thread until the run ends, so the stop has to come from another one.
    // It waits for a read first; the earlier run made none, so any read belongs to this launch.
    std::thread stopper([&] {
        WaitUntil([&] { return r.line->Reads() > 0; });
        thread.RequestStop();
    });
    EXPECT_TRUE(manager.RunPending());
    stopper.join();
    EXPECT_GT(r.line->Reads(), 0u);
}

TEST(ActiveBDReader, RestsWhileTheLinkHasFailedAndStopEndsTheRest) {
    LinkTiming timing = FastLinkTiming();
    // Far longer than the test should take: if a stop didn't interrupt the rest, the relaunch
    // below would show it.
    timing.failedTurnPause = 60s;
    ScopedLinkTiming scoped(timing);
    ReaderOnLine r;
    r.line->SetFailed(true);
    ThreadAOManager manager;
    ActiveBDReader thread(manager, r.reader);
    thread.Launch();
    ASSERT_TRUE(WaitUntil([&] { return r.line->Reads() > 0; }));
    EXPECT_TRUE(thread.Stop());
    // The manager may refuse a launch while the earlier run is still ending, so it is tried until
    // it is accepted.
    ASSERT_TRUE(WaitUntil([&] { return manager.Launch(thread); })) << "the rest ended with the stop";
    ASSERT_TRUE(WaitUntil([&] { return r.line->Reads() > 1; }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(r.line->Reads(), 2u) << "one step per launch, then the rest";
}
