#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "anaerobic/link/ActiveBDReader.h"
#include "anaerobic/link/BikeDataReader.h"
#include "support/ByteVectorLink.h"
#include "support/FakeBikeLink.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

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

// Runs the reader's work on a thread of its own with the given stop; true when
// it ended in time.
bool RunsToItsEnd(ActiveBDReader& reader, std::stop_source& stop) {
    std::atomic<bool> ended{false};
    std::thread thread([&] {
        reader.Run(stop.get_token());
        ended = true;
    });
    const bool inTime = WaitUntil([&] { return ended.load(); });
    if (!inTime) stop.request_stop();
    thread.join();
    return inTime;
}

struct ReaderOnLine {
    ReaderOnLine() : line(std::make_shared<FakeBikeLine>()), reader(std::make_unique<FakeBikeLink>(line)) {}
    std::shared_ptr<FakeBikeLine> line;
    BikeDataReader reader;
};

}  // namespace

TEST(ActiveBDReader, ReadsPacketsOnItsThreadUntilStopped) {
    ReaderOnLine r;
    PulseCounter counter;
    r.reader.Attach(counter);
    ActiveBDReader thread(r.reader);
    EXPECT_TRUE(thread.Launch());
    for (std::uint32_t stamp : {5u, 6u, 7u}) r.line->Feed(SprintPacket(0x80, stamp));
    ASSERT_TRUE(WaitUntil([&] { return counter.Pulses().size() == 3; }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(counter.Pulses(), (std::vector<int>{5, 6, 7}));
}

TEST(ActiveBDReader, AStopRequestedBeforeTheThreadRunsStillStopsIt) {
    ReaderOnLine r;
    ActiveBDReader thread(r.reader);
    std::stop_source early;
    early.request_stop();
    EXPECT_TRUE(RunsToItsEnd(thread, early));
    EXPECT_EQ(r.line->Reads(), 0u);

    // A stop requested while it reads ends it too.
    std::stop_source late;
    std::thread stopper([&] {
        WaitUntil([&] { return r.line->Reads() > 0; });
        late.request_stop();
    });
    EXPECT_TRUE(RunsToItsEnd(thread, late));
    stopper.join();
    EXPECT_GT(r.line->Reads(), 0u);
}

TEST(ActiveBDReader, RestsWhileTheLinkHasFailedAndStopEndsTheRest) {
    LinkTiming timing = FastLinkTiming();
    timing.failedTurnPause = 60s;
    ScopedLinkTiming scoped(timing);
    ReaderOnLine r;
    r.line->SetFailed(true);
    ActiveBDReader thread(r.reader);
    EXPECT_TRUE(thread.Launch());
    ASSERT_TRUE(WaitUntil([&] { return r.line->Reads() > 0; }));
    EXPECT_TRUE(thread.Stop());
    ASSERT_TRUE(WaitUntil([&] { return thread.Launch(); })) << "the rest ended with the stop";
    ASSERT_TRUE(WaitUntil([&] { return r.line->Reads() > 1; }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(r.line->Reads(), 2u) << "one step per launch, then the rest";
}
