#pragma once
// The serial link's behaviours that the main program and the service tool both
// promise, checked on each program's own ComPortConnection: the two programs
// share no code, so the same checks hold their separate serial layers to one
// behaviour. Header only, with GoogleTest, the standard library and the
// simulated ergometer, which both test programs link: one file of each includes
// it and instantiates serial_link::SerialLinkBehaviour (inside the namespace)
// with its program's LinkUnderCheck.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "ergosim/PortsValue.h"
#include "ergosim/Simulator.h"
#include "support/ScopedVariable.h"
#include "support/WaitLimit.h"

namespace serial_link {

using Clock = std::chrono::steady_clock;

// One connection of the program under check.
class Link {
public:
    virtual ~Link() = default;
    virtual bool Open(const std::string& portName) = 0;
    // 4800 baud, 8 data bits, one stop bit.
    virtual bool SetUp() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Write(const std::string& text) = 0;
    virtual std::string ReadAll() = 0;
    // Whether a read now fails on an error of the port, rather than finding the line silent.
    virtual bool ReadFails() = 0;
    // Whether the last read or write ended on an error of the port (what a calibration asks).
    virtual bool LastCallFailed() const = 0;
    // Why the system refused the last Open ("" when it did not).
    virtual std::string Refusal() const = 0;
    // Lets the calling thread's waits end once `stop` is requested; false when the
    // program's link has no such cancel.
    virtual bool CancelOnStop(std::stop_token stop) = 0;
};

using DeviceOpener = int (*)(const char* path, int flags);

// The program whose link the checks run on.
struct LinkUnderCheck {
    const char* name;
    // A new connection whose read ends once the line has been silent for `silence`.
    std::function<std::unique_ptr<Link>(std::chrono::milliseconds silence)> make;
    // The program's seam for opening devices; returns the opener it replaces.
    DeviceOpener (*setDeviceOpener)(DeviceOpener opener);
};

inline void PrintTo(const LinkUnderCheck& link, std::ostream* out) { *out << link.name; }

// A simulated ergometer as the program's COM5, named through TESVAL_PORTS.
class SimulatedCom5 {
public:
    SimulatedCom5() : ports_("TESVAL_PORTS", ergosim::PortsValue({{5, sim.SlavePath()}})) {}
    ergosim::Simulator sim;

private:
    ScopedVariable ports_;
};

class SerialLinkBehaviour : public ::testing::TestWithParam<LinkUnderCheck> {};

inline std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// A silent line ends the reply after one read silence, with nothing failed.
TEST_P(SerialLinkBehaviour, ASilentLineEndsTheReplyAfterTheReadSilence) {
    SimulatedCom5 port;
    const auto link = GetParam().make(std::chrono::milliseconds(200));
    ASSERT_TRUE(link->Open("COM5"));
    ASSERT_TRUE(link->SetUp());
    const auto start = Clock::now();
    EXPECT_EQ(link->ReadAll(), "");
    EXPECT_GE(Since(start), std::chrono::milliseconds(180));
    EXPECT_LT(Since(start), kWaitLimit) << "the reply ends";
    EXPECT_FALSE(link->LastCallFailed());
    EXPECT_FALSE(link->ReadFails());
}

// A port is used by one connection at a time, also when the tests run as root
// (who passes the terminal's exclusive flag); opening again closes the old handle first.
TEST_P(SerialLinkBehaviour, APortOpensForOneConnectionAtATime) {
    SimulatedCom5 port;
    const auto first = GetParam().make(std::chrono::milliseconds(100));
    const auto second = GetParam().make(std::chrono::milliseconds(100));
    ASSERT_TRUE(first->Open("COM5"));
    EXPECT_FALSE(second->Open("COM5"));
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(second->Refusal(), "") << "held by another connection, not refused by the system";
    EXPECT_TRUE(first->Open("COM5")) << "the old handle is closed first";
    EXPECT_FALSE(second->Open("COM5"));
    first->Close();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(second->Open("COM5"));
    for (const char* name : {"COM77", "LPT1", ""}) {
        const auto other = GetParam().make(std::chrono::milliseconds(100));
        EXPECT_FALSE(other->Open(name)) << name;
        EXPECT_FALSE(other->IsOpen()) << name;
    }
}

// A pulled adapter fails every read and write at once (no read waits for bytes
// that cannot come) and keeps failing; the first call after it, a read or a
// write, already counts as failed on an error of the port.
TEST_P(SerialLinkBehaviour, AVanishedPortFailsAtOnce) {
    for (const bool writeFirst : {false, true}) {
        SimulatedCom5 port;
        const auto link = GetParam().make(2 * kWaitLimit);
        ASSERT_TRUE(link->Open("COM5"));
        ASSERT_TRUE(link->SetUp());
        port.sim.Disconnect();
        const auto start = Clock::now();
        if (writeFirst) {
            EXPECT_FALSE(link->Write("id\r"));
            EXPECT_TRUE(link->LastCallFailed()) << "the write";
        }
        EXPECT_EQ(link->ReadAll(), "");
        EXPECT_TRUE(link->LastCallFailed()) << "the read";
        EXPECT_TRUE(link->ReadFails());
        EXPECT_FALSE(link->Write("id\r"));
        EXPECT_EQ(link->ReadAll(), "");
        EXPECT_TRUE(link->ReadFails());
        EXPECT_LT(Since(start), kWaitLimit);  // far below one read silence
    }
}

// A port the user may not open (not in the serial-port group) is named as
// such, never taken for a missing or silent ergometer.
TEST_P(SerialLinkBehaviour, APortTheSystemRefusesIsSaidToBeRefused) {
    const auto& program = GetParam();
    struct Case {
        const char* what;
        DeviceOpener opener;
    };
    const Case cases[] = {
        {"EACCES", [](const char*, int) { return errno = EACCES, -1; }},
        {"EPERM", [](const char*, int) { return errno = EPERM, -1; }},
    };
    SimulatedCom5 port;
    for (const Case& c : cases) {
        const auto link = program.make(std::chrono::milliseconds(100));
        const DeviceOpener previous = program.setDeviceOpener(c.opener);
        const bool opened = link->Open("COM5");
        program.setDeviceOpener(previous);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(link->IsOpen()) << c.what;
        EXPECT_EQ(link->Refusal(), "COM5 (" + port.sim.SlavePath() + ") cannot be opened: permission denied")
            << c.what;
        EXPECT_TRUE(link->Open("COM5")) << c.what << ": allowed again";
        EXPECT_EQ(link->Refusal(), "") << c.what;
    }
    const auto link = program.make(std::chrono::milliseconds(100));
    const DeviceOpener previous = program.setDeviceOpener([](const char*, int) { return errno = ENOENT, -1; });
    EXPECT_FALSE(link->Open("COM5"));
    program.setDeviceOpener(previous);
    EXPECT_EQ(link->Refusal(), "") << "a missing device is no refusal";
}

// Another thread can make a connection give up the wait it is in: the read
// ends as failed long before its read silence, and the next write fails too.
TEST_P(SerialLinkBehaviour, AnotherThreadCancelsTheWaitUnderWay) {
    SimulatedCom5 port;
    const auto link = GetParam().make(2 * kWaitLimit);
    ASSERT_TRUE(link->Open("COM5"));
    ASSERT_TRUE(link->SetUp());
    std::stop_source stop;
    std::latch reading(1);
    bool cancels = true, readFailed = false, wrote = true;
    std::string got = "(not read)";
    std::chrono::milliseconds took{};
    std::thread reader([&] {
        cancels = link->CancelOnStop(stop.get_token());
        reading.count_down();
        if (!cancels) return;
        const auto start = Clock::now();
        got = link->ReadAll();
        took = Since(start);
        readFailed = link->ReadFails();
        wrote = link->Write("id\r");
        link->CancelOnStop({});
    });
    reading.wait();
    stop.request_stop();
    reader.join();
    if (!cancels)
        GTEST_SKIP() << GetParam().name
                     << "'s link has no cancel: its threads stop once the read under way has ended";
    EXPECT_EQ(got, "");
    EXPECT_TRUE(readFailed);
    EXPECT_FALSE(wrote);
    EXPECT_LT(took, kWaitLimit);  // far below one read silence
}

}  // namespace serial_link
