#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <mutex>
#include <string>
#include <termios.h>

#include "base/IxoConsoleLogger.h"
#include "device/ComPortConnection.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

}  // namespace

TEST(ComPortConnection, SetUpLeavesARawLineWithSoftwareFlowControl) {
    SimulatedPort port;
    struct Case { int baud; unsigned short size; unsigned short stop; speed_t speed; tcflag_t csize; bool twoStops; };
    const Case cases[] = {
        {4800, 8, 1, B4800, CS8, false},
        {9600, 8, 1, B9600, CS8, false},
        {9600, 8, 2, B9600, CS8, true},
        {4800, 0x0108, 0, B4800, CS8, true},  // only the low byte of the size counts; any code but 1 is two stop bits
    };
    for (const auto& c : cases) {
        ComPortConnection conn;
        ASSERT_TRUE(conn.OpenCom(port.name));
        ASSERT_TRUE(conn.SetUpCom(c.baud, c.size, c.stop)) << c.baud;
        const termios t = port.sim.LineSettings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.csize);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ(t.c_cflag & (PARENB | CRTSCTS), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
        EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXANY), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_cc[VSTART], 17);
        EXPECT_EQ(t.c_cc[VSTOP], 19);
    }
}

TEST(ComPortConnection, RefusesWhatCannotBeOpenedOrSetUp) {
    SimulatedPort port;
    ComPortConnection closed;
    EXPECT_FALSE(closed.SetUpCom(4800, 8, 1));
    EXPECT_FALSE(closed.OpenCom("COM77"));
    EXPECT_FALSE(closed.OpenCom("/dev/null"));

    ComPortConnection first;
    ASSERT_TRUE(first.OpenCom(port.name));
    EXPECT_FALSE(first.SetUpCom(4800, 9, 1));
    EXPECT_FALSE(first.SetUpCom(4711, 8, 1));
    // Root ignores the terminal's exclusive flag; the port must still be refused.
    ComPortConnection second;
    EXPECT_FALSE(second.OpenCom(port.name));
    // Opening again on the same object closes the old handle first.
    EXPECT_TRUE(first.OpenCom(port.name));
    first.CloseCom();
    EXPECT_TRUE(second.OpenCom(port.name));
}

TEST(ComPortConnection, ReadAllTrimsOnlyTheEnds) {
    SimulatedPort port;
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
    const std::pair<std::string, std::string> cases[] = {
        {"\r\nV11\r\n>", "V11\r\n>"},
        {"\r\n  \r\n", ""},
        {std::string("\0\x01 a\tb\x7f \x20", 8), "a\tb\x7f"},
        {"\xff\r\n\xe9", "\xff\r\n\xe9"},
    };
    // The read starts once the whole reply stands in the line: a loaded machine that holds the
    // simulator back past the read wait would otherwise end the reply early.
    std::mutex mutex;
    std::string out;
    port.sim.SetTrace([&](bool incoming, const std::string& bytes) {
        std::lock_guard lock(mutex);
        if (!incoming) out += bytes;
    });
    for (const auto& testCase : cases) {
        const std::string& sent = testCase.first;
        {
            std::lock_guard lock(mutex);
            out.clear();
        }
        port.sim.ReplyTo("id", sent);
        ASSERT_TRUE(conn.WriteText("id\r"));
        ASSERT_TRUE(WaitUntil([&] {
            std::lock_guard lock(mutex);
            return out == sent;
        }));
        EXPECT_EQ(conn.ReadAll(), testCase.second);
    }
    port.sim.SetTrace(nullptr);
}

TEST(ComPortConnection, SilentLineEndsTheReplyAfterOneReadWait) {
    SimulatedPort port(ergosim::Profile::Named("silent").value());
    ComPortConnection conn{LinkTiming{}};
    ASSERT_TRUE(conn.OpenCom(port.name));
    const auto start = Clock::now();
    EXPECT_EQ(conn.ReadAll(), "");
    EXPECT_FALSE(conn.LastCallFailed());
    EXPECT_GE(Since(start), 180ms);
    EXPECT_LT(Since(start), kWaitLimit) << "the reply ends";
}

TEST(ComPortConnection, EveryByteCrossesTheLineUnchanged) {
    SimulatedPort port;
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(9600, 8, 1));
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != 17 && b != 19) all += static_cast<char>(b);  // XON and XOFF are flow control on this line

    ASSERT_TRUE(conn.WriteText(all));
    ASSERT_TRUE(port.sim.WaitForReceived(all, kWaitLimit));

    port.sim.Send(all);
    std::string got;
    for (size_t i = 0; i < all.size(); ++i) got += static_cast<char>(conn.ReadChar());
    EXPECT_EQ(got, all);
}

TEST(ComPortConnection, WriteDropsWhatArrivedBefore) {
    SimulatedPort port;
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
    port.sim.Send("stale bytes");
    ASSERT_EQ(conn.ReadChar(), 's');  // the rest came in the same write, so it has arrived too
    ASSERT_TRUE(conn.WriteText("id\r"));
    EXPECT_EQ(conn.ReadAll(), "V11");
    EXPECT_TRUE(conn.WriteText(""));
    EXPECT_EQ(port.sim.ReceivedBytes(), "id\r");
}

TEST(ComPortConnection, ADeviceThatNeverFallsSilentGivesAnEmptyReplyAtEitherCap) {
    const struct {
        const char* what;
        std::size_t replyCap;
        std::chrono::milliseconds replyLimit;
        const char* logged;
    } cases[] = {{"the byte cap", 512, 60s, "reply of 512 bytes"},
                 {"the time cap", std::numeric_limits<std::size_t>::max(), 300ms, "without a pause dropped"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedPort port;
        LinkTiming timing = FastLinkTiming();
        timing.replyCap = c.replyCap;
        timing.replyLimit = c.replyLimit;
        // Only the caps may end this read: a loaded machine that holds the simulator
        // back for a moment must not count as the line falling silent.
        timing.readConstant = kWaitLimit;
        ComPortConnection conn{timing};
        ASSERT_TRUE(conn.OpenCom(port.name));
        ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
        port.sim.SetNeverSilent(true);
        CIxoConsoleLogger::Instance().Enable();
        testing::internal::CaptureStderr();
        EXPECT_EQ(conn.ReadAll(), "");
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.logged), std::string::npos);
        port.sim.SetNeverSilent(false);
    }
}

TEST(ComPortConnection, AVanishedDeviceFailsAtOnce) {
    SimulatedPort port;
    LinkTiming slow = FastLinkTiming();
    slow.readConstant = 2 * kWaitLimit;
    ComPortConnection conn{slow};
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
    port.sim.Disconnect();
    const auto start = Clock::now();
    EXPECT_EQ(conn.ReadAll(), "");
    EXPECT_TRUE(conn.LastCallFailed());
    EXPECT_EQ(conn.ReadChar(), ' ');
    EXPECT_FALSE(conn.WriteText("id\r"));
    EXPECT_TRUE(conn.LastCallFailed());
    EXPECT_LT(Since(start), kWaitLimit);  // far below one read wait: nothing waited for bytes
}

TEST(ComPortConnection, AClosedPortDoesNothing) {
    ComPortConnection conn;
    EXPECT_FALSE(conn.WriteText("id\r"));
    EXPECT_FALSE(conn.WriteChar(13));
    EXPECT_EQ(conn.ReadAll(), "");
    EXPECT_EQ(conn.ReadChar(), ' ');
    conn.Purge();
    conn.CloseCom();
    EXPECT_FALSE(conn.IsOpen());
}
