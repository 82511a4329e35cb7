/*
 * Drives calibration runs against a simulated ergometer and checks the events they report and the
 * bytes they send. Start launches a thread that reports Started, a Round for each poll and then
 * Finished with the listing, or ends early on an error or a failed read. Join waits for that
 * thread; the ergometer stays held afterwards until Close or the next Start releases its servo.
 * Faults are switched on from within the event handler, so that they fall between two known
 * rounds.
 */
#include <gtest/gtest.h>

#include "device/CalibrationRun.h"
#include "device/ComPortConnection.h"
#include "ergosim/Fault.h"
#include "support/SimulatedPort.h"
#include "support/ThreadEvents.h"
#include "support/WaitLimit.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;
using Event = CalibrationRun::Event;

namespace {

using EventLog = ThreadEvents<Event>;

DeviceToolTiming Rounds(int rounds) {
    DeviceToolTiming timing = FastDeviceToolTiming();
    timing.calibrationRounds = rounds;
    return timing;
}

// Silent rounds carry an empty text and are left out, so the comparison does not depend on which
// rounds the replies fell into.
std::vector<std::string> NonEmptyReplies(const std::vector<Event>& events) {
    std::vector<std::string> replies;
    for (const Event& e : events)
        if (e.kind == Event::Round && !e.text.empty()) replies.push_back(e.text);
    return replies;
}

}  // namespace

TEST(CalibrationRun, PollsTheErgometerThroughItsCalibrationAndReadsTheListing) {
    ergosim::Profile profile;
    // Farther apart than the read's silence, so that each line is a reply of its own.
    profile.calibration = ergosim::Profile::StandardCalibration(250ms);
    SimulatedPort port(profile);
    EventLog log;
    // 14 rounds, with Started before and Finished after them, make the 16 events expected below.
    CalibrationRun run(log.Handler(), Rounds(14));
    ASSERT_TRUE(run.Start(port.name));
    EXPECT_FALSE(run.Start(port.name)) << "one run at a time";
    EXPECT_FALSE(run.ReleaseServo()) << "the thread owns the ergometer during the run";
    run.Join();

    const auto events = log.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().kind, Event::Started);
    EXPECT_EQ(events.back().kind, Event::Finished);
    EXPECT_EQ(events.size(), 16u) << "every round reports, also a silent one";
    EXPECT_EQ(NonEmptyReplies(events),
              (std::vector<std::string>{"Set 0 kp", "Hold 0 kp", "Hold 2 kp", "Hold 4 kp", "Hold 6 kp"}));
    const auto pots = CalibrationRun::PotReadings(events.back().text);
    EXPECT_EQ(pots, (std::map<std::string, std::string>{{"pot0", "112"}, {"pot2", "401"}, {"pot4", "469"}, {"pot6", "538"}}));
    const std::string wire = port.sim.ReceivedBytes();
    // find gives npos, the largest value, for a text that is not there, so this also fails if the
    // servo was never switched off.
    EXPECT_LT(wire.find("servo off\r"), wire.find("cal\r"));

    // Emptied so that what follows shows the bytes of Close alone.
    port.sim.ClearLog();
    EXPECT_TRUE(run.Close());
    EXPECT_TRUE(port.sim.WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_EQ(port.sim.ReceivedBytes(), "servo on\r");
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name)) << "Close gives the port back";
}

TEST(CalibrationRun, AnErrorEndsTheRunAtItsRoundAndKeepsTheErgometer) {
    ergosim::Profile profile;
    profile.calibration.clear();
    SimulatedPort port(profile);
    EventLog log;
    // Sent while round 9 is reported, so that round 10 reads it.
    log.onEvent = [&](const Event& e) {
        if (e.kind == Event::Round && e.round == 9) port.sim.Send("ERROR\r\n");
    };
    CalibrationRun run(log.Handler(), Rounds(12));
    ASSERT_TRUE(run.Start(port.name));
    run.Join();
    const auto events = log.Events();
    // Started and rounds 1 to 10: the round with the error is the last event, and no Finished
    // follows it.
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events.back().round, 10);
    EXPECT_EQ(events.back().text, "ERROR");
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(run.HasErgometer());
    EXPECT_EQ(port.sim.CountReceived("env\r"), 0u) << "no listing after an error";

    // The next run releases the held ergometer before it opens the port again.
    log.onEvent = nullptr;
    // With the log emptied, finding "servo on" at position 0 below shows that it is the first
    // thing sent.
    port.sim.ClearLog();
    ASSERT_TRUE(run.Start(port.name));
    run.Join();
    const std::string wire = port.sim.ReceivedBytes();
    EXPECT_EQ(wire.find("servo on\r"), 0u);
    EXPECT_NE(wire.find("cal\r"), std::string::npos);
}

// A line that floods is still there: the run ends on it as on a lost port, but says which it was, and
// the ergometer it holds still takes the brake's release.
TEST(CalibrationRun, AFloodingLineEndsTheRunAsUnreadableAndALostPortAsLost) {
    const struct {
        ergosim::Fault fault;
        Event::Kind end;
    } cases[] = {{ergosim::Fault::Endless, Event::Unreadable}, {ergosim::Fault::Disconnect, Event::LinkLost}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end == Event::Unreadable ? "endless" : "disconnect");
        ergosim::Profile profile;
        profile.calibration.clear();
        SimulatedPort port(profile);
        LinkTiming timing = FastLinkTiming();
        // An endless line never gives the silence that ends a reply, so this limit is what ends
        // the read.
        timing.replyLimit = 300ms;
        ScopedLinkTiming shortCap(timing);
        EventLog log;
        // Switched while round 2 is reported, so that round 3 reads the faulty line.
        log.onEvent = [&](const Event& e) {
            if (e.kind == Event::Round && e.round == 2) ergosim::SwitchFault(port.sim, c.fault, true);
        };
        CalibrationRun run(log.Handler(), Rounds(12));
        ASSERT_TRUE(run.Start(port.name));
        run.Join();
        const auto events = log.Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, c.end);
        EXPECT_EQ(events.back().text, port.name);
        EXPECT_EQ(port.sim.CountReceived("env\r"), 0u) << "no listing after a failed read";
        EXPECT_TRUE(run.HasErgometer());
        // A lost line cannot carry the release, so what follows is for the endless one.
        if (c.fault != ergosim::Fault::Endless) continue;
        // Seen as "off" before Close, so that the "on" afterwards is a change and not the state
        // from before the run.
        ASSERT_TRUE(WaitUntil([&] { return port.sim.ServoState() == "off"; }));
        EXPECT_TRUE(run.Close());
        EXPECT_TRUE(WaitUntil([&] { return port.sim.ServoState() == "on"; })) << "the brake is released";
    }
}

TEST(CalibrationRun, NoErgometerEndsThePressWithoutARun) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    EventLog log;
    CalibrationRun run(log.Handler(), Rounds(12));
    // Start returns true even here: whether an ergometer answers is found out on the thread and
    // comes as an event, with no Started before it.
    ASSERT_TRUE(run.Start(port.name));
    run.Join();
    ASSERT_EQ(log.Events().size(), 1u);
    EXPECT_EQ(log.Events()[0].kind, Event::NoErgometer);
    EXPECT_FALSE(run.HasErgometer());
    EXPECT_EQ(port.sim.CountReceived("cal\r"), 0u);
}

TEST(CalibrationRun, ReadsThePotentiometersOfAListing) {
    using Pots = std::map<std::string, std::string>;
    // Names match exactly: Pot2 and pot22 are not taken, other lines such as name=R60 are passed
    // over, and "pot4=" gives an empty text rather than no entry.
    const std::pair<const char*, Pots> cases[] = {
        {"pot0=100\r\npot2=401\r\nname=R60\r\npot6=538", {{"pot0", "100"}, {"pot2", "401"}, {"pot6", "538"}}},
        {"pot4=469\r\n>", {{"pot4", "469"}}},  // a rest of one character ends the reading
        {"Pot2=1\r\npot22=5\r\npot4=\r\n", {{"pot4", ""}}},
        {"cmdtype=0\r\nnothing here", {}},
        {"", {}},
    };
    for (const auto& [listing, pots] : cases) EXPECT_EQ(CalibrationRun::PotReadings(listing), pots) << listing;
}
