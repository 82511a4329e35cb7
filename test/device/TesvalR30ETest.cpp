#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

#include "base/IxoConsoleLogger.h"
#include "device/ComThread.h"
#include "device/TesvalData.h"
#include "device/TesvalFactory.h"
#include "device/TesvalInterfaceV11.h"
#include "device/TesvalR30E.h"
#include "ergosim/Fault.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kReading = "pedal\rpulse\rpower\rforce\r";

// What `read` gives at the moment the simulator receives the start of the
// polling turn numbered `turn`: every turn before it has stored its readings
// by then. Taken on the simulator's thread, so a test thread that the machine
// keeps waiting does not count extra turns.
int ReadingWhenTurnBegins(ergosim::Simulator& sim, size_t turn, std::function<int()> read) {
    constexpr int kNotYet = std::numeric_limits<int>::min();
    auto seen = std::make_shared<std::atomic<int>>(kNotYet);
    sim.SetTrace([&sim, seen, turn, read](bool incoming, const std::string&) {
        if (incoming && *seen == kNotYet && sim.CountReceived("pedal\r") >= turn) *seen = read();
    });
    const bool reached = WaitUntil([&] { return *seen != kNotYet; });
    sim.SetTrace({});
    EXPECT_TRUE(reached) << "turn " << turn << " never began";
    return *seen;
}

std::chrono::duration<double> ProcessCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// A polled ergometer on the simulator.
struct PolledBike {
    explicit PolledBike(const ergosim::Profile& profile = {}) : port(profile) {
        bike = TesvalFactory::Instance().GetBike(true, port.name).link;
    }
    SimulatedPort port;
    ScopedFlywheel flywheel{7};
    std::unique_ptr<Bike> bike;
};

}  // namespace

TEST(TesvalR30E, QueuedCommandsGoOutInOrderOnePerTurn) {
    PolledBike polled;
    ASSERT_NE(polled.bike, nullptr);
    Bike& bike = *polled.bike;
    EXPECT_TRUE(bike.Connected);
    EXPECT_FALSE(bike.SpecialMode);
    auto& sim = polled.port.sim;

    bike.SetPowerKpm(600);
    bike.SetMetronomeLed(true);
    EXPECT_TRUE(sim.WaitForReceived("power 100\r", 10s));
    EXPECT_TRUE(sim.WaitForReceived("ledmet on\r", 10s));

    sim.ClearLog();
    for (unsigned watts = 101; watts <= 105; ++watts) bike.SetPower(watts);
    ASSERT_TRUE(sim.WaitForReceived("power 105\r", 10s));
    const std::string wire = sim.ReceivedBytes();
    size_t at = 0;
    for (unsigned watts = 101; watts <= 105; ++watts) {
        const size_t next = wire.find("power " + std::to_string(watts) + "\r", at);
        ASSERT_NE(next, std::string::npos) << watts;
        if (watts > 101) {
            EXPECT_EQ(wire.substr(at, next - at), kReading) << "between the commands before " << watts;
        }
        at = wire.find('\r', next) + 1;
    }
}

TEST(TesvalR30E, ReadingsFollowTheErgometer) {
    PolledBike polled;
    ASSERT_NE(polled.bike, nullptr);
    Bike& bike = *polled.bike;
    auto& sim = polled.port.sim;
    EXPECT_FALSE(bike.IsServoStateKnown());
    bike.RequestServoState();
    // A turn that began before the request may have passed its command slot
    // already; the next one answers it before it reads.
    const size_t requestAnsweredBy = sim.CountReceived("pedal\r") + 2;
    EXPECT_TRUE(ReadingWhenTurnBegins(sim, requestAnsweredBy, [&] { return bike.IsServoStateKnown() ? 1 : 0; }));
    EXPECT_FALSE(bike.IsServoOff());
    EXPECT_EQ(bike.GetState(), 0);

    sim.SetCadence(60);
    sim.SetPower(150);
    sim.SetForce(2);
    sim.SetHeartRate(10);  // close enough to the filter's start to be taken at once
    ASSERT_TRUE(WaitUntil([&] { return bike.GetPulse() == 10 && bike.GetRpm() == 60; }));
    EXPECT_EQ(bike.GetPower(), 150);
    EXPECT_EQ(bike.GetForce(), 2);

    for (const int bpm : {24, 38, 50, 60}) {
        sim.SetHeartRate(bpm);
        // The turn under way may still carry the old value; the next one brings the new.
        const size_t shownBy = sim.CountReceived("pedal\r") + 2;
        EXPECT_EQ(ReadingWhenTurnBegins(sim, shownBy, [&] { return bike.GetPulse(); }), bpm);
    }
}

TEST(TesvalR30E, ConstructionByConnectionAndMode) {
    {
        SimulatedPort port(*ergosim::Profile::Named("silent"));
        EXPECT_EQ(TesvalFactory::Instance().GetBike(true, port.name).link, nullptr);
        auto offline = TesvalFactory::Instance().GetBike(false, port.name).link;
        ASSERT_NE(offline, nullptr);
        EXPECT_FALSE(offline->Connected);
        EXPECT_FALSE(offline->SpecialMode);
        EXPECT_EQ(offline->GetInterface(), nullptr);
        offline->SetPower(100);
        EXPECT_EQ(offline->GetRpm() + offline->GetPulse() + offline->GetPower() + offline->GetForce(), 0);
        EXPECT_FALSE(offline->IsServoStateKnown());
    }
    {
        ergosim::Profile special;
        special.id = "Hello";
        special.at = "OK";
        SimulatedPort port(special);
        auto bike = TesvalFactory::Instance().GetBike(true, port.name).link;
        ASSERT_NE(bike, nullptr);
        EXPECT_TRUE(bike->Connected);
        EXPECT_TRUE(bike->SpecialMode);
        ASSERT_NE(bike->GetInterface(), nullptr);
        EXPECT_TRUE(bike->GetInterface()->IsSpecialMode());
        bike->SetPower(100);
        std::this_thread::sleep_for(3 * FastLinkTiming().readConstant);  // a polling thread would have read by now
        EXPECT_EQ(port.sim.CountReceived("pedal"), 0u);
        EXPECT_EQ(port.sim.CountReceived("power"), 0u);
    }
}

TEST(TesvalR30E, DeletionSendsQueuedCommandsAndStopsBeforeThePortCloses) {
    SimulatedPort port;
    // Long turns, so that the deletion surely comes while the commands wait in the queue.
    LinkTiming slow = FastLinkTiming();
    slow.readConstant = 300ms;
    ScopedLinkTiming timing(slow);
    auto bike = TesvalFactory::Instance().GetBike(true, port.name).link;
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(port.sim.WaitForReceived(kReading, 10s));
    for (unsigned watts = 201; watts <= 205; ++watts) bike->SetPower(watts);
    bike.reset();

    // Every queued command went out, in order, the last (the unloading after a test) too.
    ASSERT_TRUE(port.sim.WaitForReceived("power 205\r", 10s));
    const std::string wire = port.sim.ReceivedBytes();
    size_t at = 0;
    for (unsigned watts = 201; watts <= 205; ++watts) {
        at = wire.find("power " + std::to_string(watts) + "\r", at);
        EXPECT_NE(at, std::string::npos) << watts;
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(port.sim.ReceivedBytes(), wire);  // nothing after the thread ended
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name));
}

TEST(TesvalR30E, TheFinalSendsGiveUpAtOnceOnAPortThatVanished) {
    SimulatedPort port;
    ScopedLinkTiming timing(FastLinkTiming());
    TesvalData data;
    auto connection = std::make_unique<ComPortConnection>();
    ASSERT_TRUE(connection->OpenCom(port.name));
    TesvalInterfaceV11 iface(std::move(connection));
    auto thread = std::make_unique<TComThread>(data, iface);
    ASSERT_TRUE(port.sim.WaitForReceived(kReading, 10s));
    port.sim.Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return iface.PortFailed(); }));

    constexpr int kQueued = 5;
    for (int watts = 201; watts < 201 + kQueued; ++watts) data.AddCommand(ErgometerCommand::Power, watts);
    thread.reset();

    // At most the turn running at the deletion tried one; the final sends tried none.
    int left = 0;
    while (data.PopCommand().kind != ErgometerCommand::None) ++left;
    EXPECT_GE(left, kQueued - 1);
    EXPECT_EQ(port.sim.CountReceived("power 2"), 0u);
}

TEST(TesvalR30E, AFailingLinkIsReportedLostNotPaperedOverAndFoundAgain) {
    const ergosim::Fault faults[] = {ergosim::Fault::Disconnect, ergosim::Fault::Silent,
                                     ergosim::Fault::Endless, ergosim::Fault::Random};
    for (const ergosim::Fault fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        SimulatedPort port;
        ScopedLinkTiming timing(LinkLossTiming());
        ScopedFlywheel flywheel{7};
        port.sim.SetCadence(60);
        port.sim.SetHeartRate(120);
        port.sim.SetPower(150);
        auto polled = TesvalFactory::Instance().GetBike(true, port.name).link;
        ASSERT_NE(polled, nullptr);
        auto& bike = static_cast<TesvalR30E&>(*polled);
        Bike::Reading reading;
        ASSERT_TRUE(WaitUntil([&] { return bike.GetReading(reading); }));
        EXPECT_EQ(reading.heartRate, 120);
        EXPECT_FALSE(bike.IsLinkLost());

        ergosim::SwitchFault(port.sim, fault, true);
        ASSERT_TRUE(WaitUntil([&] { return !bike.Connected; }));
        EXPECT_TRUE(bike.IsLinkLost());
        EXPECT_FALSE(bike.GetReading(reading));  // nothing stands in for what did not come
        EXPECT_EQ(bike.GetPulse() + bike.GetRpm() + bike.GetPower(), 0);
        // Every failed turn but the one under way was followed by a rest.
        const auto before = bike.TurnCounts();
        ASSERT_TRUE(WaitUntil([&] { return bike.TurnCounts().failed >= before.failed + 3; }));
        const auto counts = bike.TurnCounts();
        EXPECT_GE(counts.rests, counts.failed - 1);
        EXPECT_LE(counts.rests, counts.failed);

        if (fault == ergosim::Fault::Disconnect) continue;
        port.sim.SetHeartRate(140);
        ergosim::SwitchFault(port.sim, fault, false);
        ASSERT_TRUE(WaitUntil([&] { return bike.Connected.load(); }));
        EXPECT_FALSE(bike.IsLinkLost());
        ASSERT_TRUE(bike.GetReading(reading));
        EXPECT_EQ(reading.heartRate, 140);  // the filter forgot the heart rate before the fault
    }
}

TEST(TesvalR30E, AnErgometerThatNeverFallsSilentDoesNotKeepTheThreadBusy) {
    PolledBike polled;
    ASSERT_NE(polled.bike, nullptr);
    polled.port.sim.SetNeverSilent(true);
    std::this_thread::sleep_for(300ms);  // the turn running now meets the stream
    const auto cpuBefore = ProcessCpuTime();
    std::this_thread::sleep_for(1s);
    // Reading the stream without the rest between turns would take both threads' whole second.
    const auto used = ProcessCpuTime() - cpuBefore;
    EXPECT_LT(used, std::chrono::duration<double>(0.5)) << used.count() << " s of CPU in 1 s";
}

namespace {

// Fails its first combined reading with an exception, then reads 42 everywhere.
class ThrowingOnce : public TesvalInterfaceV11 {
public:
    ThrowingOnce() : TesvalInterfaceV11(std::make_unique<ComPortConnection>()) {}
    bool ReadValues(int& rpm, int& pulse, int& power, int& force) override {
        if (calls_++ == 0) throw std::runtime_error("reply parser broke");
        rpm = pulse = power = force = 42;
        return true;
    }

private:
    std::atomic<int> calls_{0};
};

}  // namespace

TEST(TesvalR30E, AnExceptionInATurnIsLoggedAndPollingGoesOn) {
    ScopedLinkTiming timing(FastLinkTiming());
    CIxoConsoleLogger::Instance().Enable();
    testing::internal::CaptureStderr();
    TesvalData data;
    ThrowingOnce iface;
    {
        TComThread thread(data, iface);
        EXPECT_TRUE(WaitUntil([&] { return data.GetRpm() == 42; }));
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("reply parser broke"), std::string::npos);
}
