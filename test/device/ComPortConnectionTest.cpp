#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <mutex>
#include <string>
#include <termios.h>

#include "base/IxoConsoleLogger.h"
#include "device/ComPortConnection.h"
#include "device/LinkCancel.h"
#include "device/PortRegistry.h"
#include "device/TesvalErgometerAccess.h"
#include "support/SerialLinkChecks.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// The main program's side of the link checks the service tool's link passes too.
class MainProgramLink : public serial_link::Link {
public:
    explicit MainProgramLink(std::chrono::milliseconds silence) : conn_(Timing(silence)) {}
    // A refusal is a notice for the main window too; no later test's window is to find it.
    ~MainProgramLink() override { PortRegistry::Instance().Notices().Take(); }

    bool Open(const std::string& portName) override {
        opening_ = conn_.OpenCom(portName);
        return static_cast<bool>(opening_);
    }
    bool SetUp() override { return conn_.SetUpCom(4800, 8, 1); }
    void Close() override { conn_.CloseCom(); }
    bool IsOpen() const override { return conn_.IsOpen(); }
    bool Write(const std::string& text) override { return conn_.WriteText(text); }
    std::string ReadAll() override { return conn_.ReadAll(); }
    bool ReadFails() override {
        const bool blank = conn_.ReadChar() == ' ';
        return blank && conn_.LastCallFailed();
    }
    bool LastCallFailed() const override { return conn_.LastCallFailed(); }
    std::string Refusal() const override { return opening_.Refusal(); }
    bool CancelOnStop(std::stop_token stop) override {
        LinkCancel::SetForThisThread(std::move(stop));
        return true;
    }

private:
    static LinkTiming Timing(std::chrono::milliseconds silence) {
        LinkTiming timing = FastLinkTiming();
        timing.readConstant = silence;
        return timing;
    }

    ComPortConnection conn_;
    PortOpening opening_;
};

}  // namespace

namespace serial_link {
INSTANTIATE_TEST_SUITE_P(MainProgram, SerialLinkBehaviour,
                         ::testing::Values(LinkUnderCheck{
                             "the main program",
                             [](std::chrono::milliseconds silence) -> std::unique_ptr<Link> {
                                 return std::make_unique<MainProgramLink>(silence);
                             },
                             &ComPortConnection::SetDeviceOpener}));
}  // namespace serial_link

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

// Opening a port for one connection at a time and a refusal by the system are checked
// in support/SerialLinkChecks.h, for the service tool alike.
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
        EXPECT_TRUE(conn.LastCallFailed()) << "so that a poller rests";
        EXPECT_TRUE(conn.LastReplyTooLong()) << "and who asks learns the port is still there";
        port.sim.SetNeverSilent(false);
        EXPECT_TRUE(conn.WriteText("id\r"));
        EXPECT_FALSE(conn.LastCallFailed());
        EXPECT_FALSE(conn.LastReplyTooLong()) << "the next call starts afresh";
    }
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

// The main window learns of a refused port through the program's ergometer
// access: the connection check names the refusal, and the search's notices hold it once.
TEST(ComPortConnection, ARefusedPortReachesTheMainWindow) {
    ergosim::Profile profile;
    profile.id = "R60E 1V11R2";
    SimulatedPort port(profile);
    TesvalErgometerAccess access;
    access.TakePortNotices();
    const std::string refusal = "COM5 (" + port.sim.SlavePath() + ") cannot be opened: permission denied";
    const auto previous =
        ComPortConnection::SetDeviceOpener([](const char*, int) { return errno = EACCES, -1; });
    EXPECT_FALSE(access.ErgometerAnswers("COM5"));
    EXPECT_FALSE(access.ErgometerAnswers("COM5"));
    ComPortConnection::SetDeviceOpener(previous);
    EXPECT_EQ(access.OpenRefusal("com5"), refusal);
    EXPECT_EQ(access.TakePortNotices(), std::vector<std::string>{refusal});

    EXPECT_TRUE(access.ErgometerAnswers("COM5"));
    EXPECT_EQ(access.OpenRefusal("COM5"), "");
    EXPECT_TRUE(access.TakePortNotices().empty());
}
