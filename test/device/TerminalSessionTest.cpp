/*
 * Drives a terminal session against a simulated serial device and checks both directions: the
 * bytes its calls put on the wire, and the events its handler gets back. Results come later than
 * the calls, so each test waits with a limit, on the log for events and on the simulator for
 * bytes. The port and the log are declared before the session and so outlive it, which keeps the
 * handler valid until the session is gone.
 */
#include <gtest/gtest.h>

#include "device/TerminalSession.h"
#include "support/SimulatedPort.h"
#include "support/ThreadEvents.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;
using Event = TerminalSession::Event;

namespace {

using SessionLog = ThreadEvents<Event>;

}  // namespace

TEST(TerminalSession, SplitsWhatArrivesIntoMemoLines) {
    using Lines = std::vector<std::string>;
    // The prompt sign is dropped wherever it stands, so "a>b" gives "ab", and CR LF ends a line.
    // Text after the last CR LF counts as a line even when empty, hence the trailing "" after
    // "63".
    const std::pair<const char*, Lines> cases[] = {
        {"pedal\r\n63\r\n>", {"pedal", "63", ""}},
        {">", {""}},
        {"id\r\nV12", {"id", "V12"}},
        {"a>b\r\n\r\nc", {"ab", "", "c"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(TerminalSession::Lines(text), lines) << text;
}

TEST(TerminalSession, ConnectsSendsInOrderAndShowsWhatArrives) {
    SimulatedPort port;
    SessionLog log;
    TerminalSession session(port.name, log.Handler(), FastDeviceToolTiming());
    session.SendLine("early");  // not connected yet: dropped
    session.Connect();
    // Sent without waiting for Connected: lines given after Connect must still reach the device,
    // in order.
    session.SendLine("hello");
    session.SendLine("CLS");
    ASSERT_TRUE(log.WaitForCount(1));
    EXPECT_EQ(log.Events()[0].kind, Event::Connected);
    ASSERT_TRUE(port.sim.WaitForReceived("CLS\r", kWaitLimit));
    const std::string wire = port.sim.ReceivedBytes();
    EXPECT_EQ(wire.find("early"), std::string::npos);
    EXPECT_LT(wire.find("hello\r"), wire.find("CLS\r"));
    EXPECT_EQ(wire.find('\x12'), std::string::npos) << "a device without echo gets no control codes";

    port.sim.Send("pedal\r\n63\r\n>");
    ASSERT_TRUE(log.WaitForCount(2));
    EXPECT_EQ(log.Events()[1].kind, Event::Received);
    EXPECT_EQ(log.Events()[1].text, "pedal\r\n63\r\n>");
}

TEST(TerminalSession, AnEchoingDeviceGetsBothControlPairs) {
    ergosim::Profile profile;
    profile.echo = true;
    SimulatedPort port(profile);
    SessionLog log;
    TerminalSession session(port.name, log.Handler(), FastDeviceToolTiming());
    session.Connect();
    ASSERT_TRUE(log.WaitForCount(1));
    EXPECT_EQ(log.Events()[0].kind, Event::Connected);
    ASSERT_TRUE(port.sim.WaitForReceived("\x14\r", kWaitLimit));
    const std::string wire = port.sim.ReceivedBytes();
    const size_t first = wire.find("\x12\r"), second = wire.find("\x14\r");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

TEST(TerminalSession, ASilentPortFailsAfterItsTries) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    SessionLog log;
    TerminalSession session(port.name, log.Handler(), FastDeviceToolTiming());
    session.Connect();
    ASSERT_TRUE(log.WaitForCount(1));
    EXPECT_EQ(log.Events()[0].kind, Event::ConnectFailed);
    EXPECT_EQ(port.sim.CountReceived("id\r"), static_cast<size_t>(FastDeviceToolTiming().terminalTries));
    // Dropped after the failure. The second Connect and its event give a wrongly kept line the
    // chance to show up before it is counted.
    session.SendLine("pedal");
    session.Connect();
    ASSERT_TRUE(log.WaitForCount(2));
    EXPECT_EQ(port.sim.CountReceived("pedal"), 0u);
}
