#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

#include "service/ComPortConnection.h"
#include "service/TesvalInterface.h"
#include "ServiceTestSupport.h"
#include "service/PortNotices.h"
#include "support/SerialLinkChecks.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// The service tool's side of the link checks the main program's link passes too.
class ServiceToolLink : public serial_link::Link {
public:
    explicit ServiceToolLink(std::chrono::milliseconds silence) : connection_(Timing(silence)) {}
    // A refusal is a notice for the main window too; no later test's search is to find it.
    ~ServiceToolLink() override { PortNotices::Instance().Take(); }

    bool Open(const std::string& portName) override {
        opening_ = connection_.OpenCom(portName);
        return static_cast<bool>(opening_);
    }
    bool SetUp() override { return connection_.SetUpCom(4800, 8, 1); }
    void Close() override { connection_.CloseCom(); }
    bool IsOpen() const override { return connection_.IsOpen(); }
    bool Write(const std::string& text) override { return connection_.WriteText(text); }
    std::string ReadAll() override { return connection_.ReadAll(); }
    // The reset threads learn of a hung-up port this way.
    bool ReadFails() override { return !connection_.ReadWaiting(0ms).has_value(); }
    bool LastCallFailed() const override { return connection_.LastCallFailed(); }
    std::string Refusal() const override { return opening_.Refusal(); }
    bool CancelOnStop(std::stop_token) override { return false; }

private:
    static ServiceTiming Timing(std::chrono::milliseconds silence) {
        ServiceTiming timing = FastServiceTiming();
        timing.readSilence = silence;
        return timing;
    }

    ComPortConnection connection_;
    PortOpening opening_;
};

// Waits until the bytes the simulator sent are in the connection's input queue.
bool WaitForInput(const ComPortConnection& connection, int bytes) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int waiting = 0;
        if (::ioctl(connection.Handle(), FIONREAD, &waiting) == 0 && waiting >= bytes) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

TEST(ServiceComPortConnection, ReplyIsTrimmedOfControlsAndBlanks) {
    SimulatedErgometers ports({{5, {}}});
    ComPortConnection connection;
    ASSERT_TRUE(connection.OpenCom("COM5"));
    ASSERT_TRUE(connection.SetUpCom(4800, 8, 1));
    const std::pair<std::string, std::string> cases[] = {
        {"\r\nV11\r\n", "V11"},
        {" \r\n \t\r\n  ", ""},
        {"\x01pot0=512\r\nbrk=3\r\n\x00", "pot0=512\r\nbrk=3"},
    };
    for (const auto& [sent, expected] : cases) {
        ports.At(5).Send(sent);
        // The whole reply stands in the line before the read, which a silence would end.
        ASSERT_TRUE(WaitForInput(connection, static_cast<int>(sent.size())));
        EXPECT_EQ(connection.ReadAll(), expected);
    }
}

// How a silent line ends a reply is checked in support/SerialLinkChecks.h, for the main program alike.
TEST(ServiceComPortConnection, TheStandardReplyEndsAfter202MsOfSilence) {
    EXPECT_EQ(ServiceTiming{}.readSilence, 202ms);
}

TEST(ServiceComPortConnection, NamesThatAreNoPortGiveFalseAndLeaveItClosed) {
    SimulatedErgometers ports({{5, {}}});
    for (const char* name : {"COM0", "COM77", "LPT1", "COM", "COM5x", "com5", ""}) {
        ComPortConnection connection;
        EXPECT_FALSE(connection.OpenCom(name)) << name;
        EXPECT_FALSE(connection.IsOpen()) << name;
    }
}

// A held port, a vanished one and one the system refuses: support/SerialLinkChecks.h.
TEST(ServiceComPortConnection, RemembersTheNumberOfTheOpenedPort) {
    SimulatedErgometers ports({{5, {}}});
    ComPortConnection connection;
    ASSERT_TRUE(connection.OpenCom("COM5"));
    EXPECT_EQ(connection.PortNumber(), 5);
}

TEST(ServiceComPortConnection, SetUpGivesTheLineFormatOfTheErgometer) {
    SimulatedErgometers ports({{5, {}}});
    for (unsigned short stopCode : {1, 2}) {
        ComPortConnection connection;
        ASSERT_TRUE(connection.OpenCom("COM5"));
        ASSERT_TRUE(connection.SetUpCom(4800, 8, stopCode));
        const termios tio = ports.At(5).LineSettings();
        EXPECT_EQ(cfgetospeed(&tio), B4800);
        EXPECT_EQ(cfgetispeed(&tio), B4800);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_FALSE(tio.c_cflag & PARENB);
        EXPECT_FALSE(tio.c_cflag & CRTSCTS);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, stopCode == 2) << stopCode;
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
        EXPECT_EQ(tio.c_cc[VSTART], 17);
        EXPECT_EQ(tio.c_cc[VSTOP], 19);
        EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
    }
    ComPortConnection closed;
    EXPECT_FALSE(closed.SetUpCom(4800, 8, 1));
}

TEST(ServiceComPortConnection, WriteLeavesWaitingInputAndPurgeDropsIt) {
    SimulatedErgometers ports({{5, {}}});
    ComPortConnection connection;
    ASSERT_TRUE(connection.OpenCom("COM5"));
    ASSERT_TRUE(connection.SetUpCom(4800, 8, 1));
    ports.At(5).Send("early");
    ASSERT_TRUE(WaitForInput(connection, 5));
    EXPECT_TRUE(connection.WriteText("hello\r"));
    EXPECT_EQ(connection.ReadAll(), "early");
    EXPECT_TRUE(ports.At(5).WaitForReceived("hello\r", kWaitLimit));

    ports.At(5).Send("stale");
    ASSERT_TRUE(WaitForInput(connection, 5));
    connection.Purge();
    EXPECT_EQ(connection.ReadAll(), "");
}

TEST(ServiceComPortConnection, NeverSilentDeviceGivesAnEmptyReplyAtTheCap) {
    ergosim::Profile streaming;
    streaming.neverSilent = true;
    SimulatedErgometers ports({{5, streaming}});
    ComPortConnection connection;
    ASSERT_TRUE(connection.OpenCom("COM5"));
    ASSERT_TRUE(connection.SetUpCom(4800, 8, 1));
    EXPECT_EQ(connection.ReadAll(), "");
    EXPECT_FALSE(connection.LastCallFailed()) << "the device still answers; the port has not failed";
    EXPECT_TRUE(connection.LastReplyDropped()) << "but what it said could not be read";

    ports.At(5).SetNeverSilent(false);
    // What it sent before it stopped may fill a read or more; the first read that ends in silence
    // is no dropped reply.
    bool dropped = true;
    for (int read = 0; read < 100 && dropped; ++read) {
        connection.ReadAll();
        dropped = connection.LastReplyDropped();
    }
    EXPECT_FALSE(dropped) << "every read starts afresh";
}

TEST(ServiceComPortConnection, ClosedConnectionNeitherWritesNorReads) {
    ComPortConnection connection;
    EXPECT_FALSE(connection.WriteText("id\r"));
    EXPECT_FALSE(connection.WriteChar('x'));
    EXPECT_EQ(connection.ReadAll(), "");
    connection.Purge();
    connection.CloseCom();
}

}  // namespace

namespace {

TEST(ServiceComPortConnection, LineHeldByXoffDoesNotHoldTheCaller) {
    SimulatedErgometers ports({{5, {}}});
    ComPortConnection connection;
    ASSERT_TRUE(connection.OpenCom("COM5"));
    ASSERT_TRUE(connection.SetUpCom(4800, 8, 1));
    // XOFF stops the line. The byte after it arrives only once the XOFF was taken.
    ports.At(5).Send("\x13x");
    ASSERT_TRUE(WaitForInput(connection, 1));
    connection.WriteText("id\r");
    connection.Purge();  // gives up waiting for the held output
    EXPECT_EQ(ports.At(5).CountReceived("id\r"), 0u);
    connection.CloseCom();
    EXPECT_FALSE(connection.IsOpen());
}

}  // namespace

namespace serial_link {
INSTANTIATE_TEST_SUITE_P(ServiceTool, SerialLinkBehaviour,
                         ::testing::Values(LinkUnderCheck{
                             "the service tool",
                             [](std::chrono::milliseconds silence) -> std::unique_ptr<Link> {
                                 return std::make_unique<ServiceToolLink>(silence);
                             },
                             &ComPortConnection::SetDeviceOpener}));
}  // namespace serial_link
