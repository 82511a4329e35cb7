// The data path of the anaerobic run against the simulated sprint ergometer,
// byte for byte over a pseudo-terminal: the reader thread, the automatic start,
// the logger, the interpreter and the formatter together.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "anaerobic/link/ActiveBDReader.h"
#include "anaerobic/link/BikeDataFormatter.h"
#include "anaerobic/link/BikeDataLogger.h"
#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/BikeDataInterpreter.h"
#include "anaerobic/run/StartTimingTarget.h"
#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/run/TestStarter.h"
#include "anaerobic/runframe/ThreadAOManager.h"
#include "config/Settings.h"
#include "support/RecordingTestView.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

constexpr int kSprintRunOneMagnet = 2692;
// The stamps have 28 bits, so the bike's clock goes from 268435455 back to 0.
constexpr std::uint32_t kClockRange = 1u << 28;

// The count is atomic because the start arrives on the reader thread while the test thread reads
// it.
class CountingTarget : public StartTimingTarget {
public:
    void StartTiming() override { ++starts; }
    std::atomic<int> starts{0};
};

// The serial link, with what the reader thread does with it counted.
class WatchedLink : public BikeInterface {
public:
    explicit WatchedLink(std::unique_ptr<BikeInterface> link) : link_(std::move(link)) {}
    std::uint8_t ReadByte() override {
        // Counted before the call, so a test can see that the thread has entered a read that is
        // still blocking.
        ++reads;
        return link_->ReadByte();
    }
    bool DropLoad() override { return link_->DropLoad(); }
    bool LinkFailed() const override {
        const bool failed = link_->LinkFailed();
        // Noted once the reader thread has asked and been told of the failure, which is later than
        // the disconnection itself.
        if (failed) sawFailure = true;
        return failed;
    }
    std::atomic<int> reads{0};
    mutable std::atomic<bool> sawFailure{false};

private:
    std::unique_ptr<BikeInterface> link_;
};

// Points the process-wide port setting at port 5 for each test and puts the former value back
// afterwards, so that later tests do not inherit it.
class SprintRun : public testing::Test {
protected:
    void SetUp() override {
        previousPort_ = Settings::Instance().ComPort;
        Settings::Instance().ComPort = 5;
    }
    void TearDown() override { Settings::Instance().ComPort = previousPort_; }

    static ergosim::Profile Sprint(std::uint32_t clockStart = 0) {
        // A copy, so changing the clock's start leaves the named profile as it is.
        ergosim::Profile profile = *ergosim::Profile::Named("sprint");
        profile.sprint->clockStart = clockStart;
        return profile;
    }

private:
    int previousPort_ = 1;
};

// The pulse stamps of a raw log after its first decrease, or none.
size_t StampsAfterRestart(const std::vector<std::int32_t>& log) {
    // Markers are negative and are passed over in the comparison, but those behind the restart
    // count in the result. For 100, -1, 200, 50, 60 the decrease is at index 3 and the result is 5
    // - 3 = 2.
    std::int32_t last = -1;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] < 0) continue;
        if (log[i] < last) return log.size() - i;
        last = log[i];
    }
    return 0;
}

}  // namespace

TEST_F(SprintRun, TheAutomaticStartDropsTheLoadAndTheBikesStartEventTimesTheBout) {
    SimulatedPort port(Sprint(kClockRange - 3 * 57600));  // three seconds before the clock restarts
    port.sim.ScriptCadence({{0ms, 0}, {300ms, 130}});
    port.sim.SetHeartRate(150);

    BikeDataReader reader(SystemFactory::Instance().CreateBikeInterface());
    CountingTarget controller;
    TestStarter starter(controller, reader.Link(), 80, kSprintRunOneMagnet);
    BikeDataLogger logger;
    RecordingTestView view;
    BikeDataInterpreter interpreter(view, kSprintRunOneMagnet);
    // Observers are told in this order, so for one pulse the starter decides on the drop before
    // the logger and the view get the stamp.
    reader.Attach(starter);
    reader.Attach(logger);
    reader.Attach(interpreter);
    ThreadAOManager manager;
    ActiveBDReader thread(manager, reader);
    // Both are armed before the reader thread exists, so the first pulse is already watched and
    // logged.
    starter.Arm();
    logger.Arm(true);
    thread.Launch();

    std::vector<std::int32_t> pulses, beats;
    // The wait ends with three entries behind the restart in both logs, which makes sure that the
    // formatter below has a clock restart to bridge.
    ASSERT_TRUE(WaitUntil(
        [&] {
            logger.GetLogs(pulses, beats);
            return StampsAfterRestart(pulses) >= 3 && StampsAfterRestart(beats) >= 3;
        },
        20s));
    EXPECT_TRUE(thread.Stop());

    const std::string wire = port.sim.ReceivedBytes();
    EXPECT_FALSE(wire.empty());
    EXPECT_EQ(std::count(wire.begin(), wire.end(), '\r'), static_cast<long>(wire.size()))
        << "only CR on the wire";
    const std::vector<std::uint32_t> events = port.sim.Sprint()->EventStamps();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(controller.starts, 1);

    // A start by the bike puts its stamp directly behind the -1, so the entry after the marker can
    // be compared with the stamp the simulator sent.
    const auto rawMarker = std::find(pulses.begin(), pulses.end(), -1);
    ASSERT_NE(rawMarker, pulses.end());
    EXPECT_EQ(static_cast<std::uint32_t>(rawMarker[1]), events.front()) << "the bike's start stamp";

    BikeDataFormatter formatter;
    ASSERT_TRUE(formatter.SetLogs(pulses, beats));
    std::vector<std::int32_t> flywheel, heartRate;
    ASSERT_TRUE(formatter.GetFormattedLogs(flywheel, heartRate));
    EXPECT_TRUE(BikeDataFormatter::IsValidLog(flywheel));
    const auto marker = std::find(flywheel.begin(), flywheel.end(), -1);
    ASSERT_NE(marker, flywheel.end());
    EXPECT_EQ(std::count(flywheel.begin(), flywheel.end(), -1), 1);
    // The bike may start before or after its clock restarts; in the second case the formatter has
    // shifted the stamp by the wrap offset.
    EXPECT_TRUE(marker[1] == rawMarker[1] || marker[1] == rawMarker[1] + BikeDataFormatter::kWrapOffset);
    std::vector<std::int32_t> stamps;
    std::copy_if(flywheel.begin(), flywheel.end(), std::back_inserter(stamps),
                 [](std::int32_t v) { return v >= 0; });
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end())) << "continuous across the restart";
    // A raw stamp cannot exceed 2^28 - 1, so a larger last one shows that the offset was added.
    EXPECT_GT(stamps.back(), static_cast<std::int32_t>(kClockRange - 1));
    // 130 rpm on one magnet: 7157 or 7158 ticks, 129 rpm; 150 bpm.
    EXPECT_EQ(view.Data().back(), std::make_pair(129, 150));
    EXPECT_FALSE(heartRate.empty());
    EXPECT_EQ(heartRate.back(), 150);
}

TEST_F(SprintRun, StopEndsAReadOnASilentLineAndTheRestOnADeadOne) {
    SimulatedPort port(Sprint());
    // With a minute for a read and for the pause after a failure, the waits below succeed through
    // being cut short and not through running out.
    LinkTiming slow = FastLinkTiming();
    slow.readConstant = 60s;
    slow.failedTurnPause = 60s;
    ScopedLinkTiming timing(slow);

    auto owned = std::make_unique<WatchedLink>(SystemFactory::Instance().CreateBikeInterface());
    // Taken before the link moves into the reader, which keeps the object alive for the rest of
    // the test.
    WatchedLink& link = *owned;
    BikeDataReader reader(std::move(owned));
    ThreadAOManager manager;
    ActiveBDReader thread(manager, reader);

    thread.Launch();
    ASSERT_TRUE(WaitUntil([&] { return link.reads > 0; }));  // inside a read of up to a minute
    EXPECT_TRUE(thread.Stop());
    // Launch is tried until it succeeds, which is the sign that the stopped run has come to its
    // end. It also starts the run that the disconnection below hits.
    EXPECT_TRUE(WaitUntil([&] { return manager.Launch(thread); })) << "the read was cut short";

    port.sim.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return link.sawFailure.load(); }));
    // Sampled once the failure was seen, when the thread has gone into its pause. The relaunch
    // further down may add one more read.
    const int reads = link.reads;
    EXPECT_TRUE(thread.Stop());
    EXPECT_TRUE(WaitUntil([&] { return manager.Launch(thread); })) << "the rest was cut short";
    EXPECT_TRUE(thread.Stop());
    EXPECT_LE(link.reads, reads + 1) << "a dead line is not read in a loop";
}
