/*
 * Checks how the factory finds out which protocol an ergometer speaks, by giving a simulated
 * device various answers and comparing the resulting interface and the exact questions asked.
 * Detection sends "id" first and, depending on the answer, goes on to "cmdtype" or "AT", with up
 * to five tries. Further tests cover a port that cannot be opened and the line settings of a new
 * connection.
 */
#include <gtest/gtest.h>

#include "device/TesvalFactory.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// What the detection put on the wire: everything before the wake-up of the new interface.
std::string DetectionWire(const ergosim::Simulator& sim) {
    const std::string all = sim.ReceivedBytes();
    // Without a wake-up find gives npos, and substr then returns the whole log, which is what the
    // cases without an interface need.
    return all.substr(0, all.find("belbpm off\r"));
}

std::string Times(int n, const std::string& text) {
    std::string all;
    for (int i = 0; i < n; ++i) all += text;
    return all;
}

}  // namespace

TEST(TesvalFactory, DetectsTheFirmwareGeneration) {
    struct Case {
        const char* what;
        std::optional<std::string> id;
        std::optional<std::string> cmdtype;
        std::optional<std::string> at;
        int version;  // 0: no interface
        bool special;
        std::string wire;
    };
    // Type "04" counts as 4 and gives version 20, while "4x" does not and gives 11. An unanswered
    // "cmdtype" is asked five times before 11 is settled on. V12 is looked for before V20, and V3
    // before V10. "AT" is sent only after an id that matches no version, so the silent device sees
    // five times "id" alone.
    const Case cases[] = {
        {"V12, command type 4", "V12", "4", {}, 20, false, "id\rcmdtype\r"},
        {"V12, command type 0", "V12", "0", {}, 11, false, "id\rcmdtype\r"},
        {"V11, command type 04", "V11 x", "04", {}, 20, false, "id\rcmdtype\r"},
        {"V12, command type 4x", "V12", "4x", {}, 11, false, "id\rcmdtype\r"},
        {"V12, no command type", "V12", {}, {}, 11, false, "id\r" + Times(5, "cmdtype\r")},
        {"V12 wins over V20", "V20 V12", {}, {}, 11, false, "id\r" + Times(5, "cmdtype\r")},
        {"V20", "V20", "4", {}, 20, false, "id\r"},
        {"V3 wins over V10", "V3 V10", {}, {}, 3, false, "id\r"},
        {"V10", "V10", {}, {}, 10, false, "id\r"},
        {"special mode", "Hello", {}, "OK", 11, true, "id\rAT\r\n"},
        {"unknown, no OK", "Hello", {}, "ERROR", 0, false, Times(5, "id\rAT\r\n")},
        {"silent", {}, {}, {}, 0, false, Times(5, "id\r")},
    };
    for (const auto& c : cases) {
        ergosim::Profile profile;
        profile.id = c.id;
        profile.cmdtype = c.cmdtype;
        profile.at = c.at;
        SimulatedPort port(profile);
        auto iface = TesvalFactory::Instance().GetTesvalInterface(port.name).link;
        EXPECT_EQ(iface ? iface->GetVersion() : 0, c.version) << c.what;
        EXPECT_EQ(iface && iface->IsSpecialMode(), c.special) << c.what;
        EXPECT_EQ(DetectionWire(port.sim), c.wire) << c.what;
        if (iface) {
            // The wake-up both begins and ends with this command, so the second one marks its end.
            EXPECT_TRUE(port.sim.WaitForReceived("belbpm off\r", kWaitLimit, 2)) << c.what << ": wake-up";
        } else {
            ComPortConnection again;  // closed again after the last attempt
            EXPECT_TRUE(again.OpenCom(port.name)) << c.what;
        }
    }
}

TEST(TesvalFactory, APortInUseGivesNothingAtOnce) {
    SimulatedPort port;
    LinkTiming slow = FastLinkTiming();
    // A single read would now last twice the limit, so staying below the limit proves that no call
    // waited for a reply.
    slow.readConstant = 2 * kWaitLimit;
    ScopedLinkTiming timing(slow);
    ComPortConnection holder;
    // Holding the port makes the factory's own attempt to open it fail.
    ASSERT_TRUE(holder.OpenCom(port.name));

    const auto start = Clock::now();
    EXPECT_EQ(TesvalFactory::Instance().GetTesvalInterface(port.name).link, nullptr);
    EXPECT_EQ(TesvalFactory::Instance().GetComPortConnection(port.name).link, nullptr);
    EXPECT_EQ(TesvalFactory::Instance().GetComPortConnection("COM77").link, nullptr);
    EXPECT_LT(Clock::now() - start, kWaitLimit) << "far below one read wait";
    // The holder writes nothing, so any byte here would have come from the factory.
    EXPECT_EQ(port.sim.ReceivedBytes(), "");
}

TEST(TesvalFactory, ConnectionIsSetUpForTheErgometers) {
    SimulatedPort port;
    auto connection = TesvalFactory::Instance().GetComPortConnection(port.name).link;
    ASSERT_NE(connection, nullptr);
    const termios line = port.sim.LineSettings();
    EXPECT_EQ(cfgetospeed(&line), B4800);
    // The mask covers data bits, stop bits and parity together. Equality with CS8 alone means
    // eight data bits, one stop bit and no parity.
    EXPECT_EQ(line.c_cflag & (CSIZE | CSTOPB | PARENB), static_cast<tcflag_t>(CS8));
}
