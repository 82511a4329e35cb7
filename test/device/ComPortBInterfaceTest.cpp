/*
 * Runs ComPortBInterface against a simulated COM5 and checks what a caller gets when the port is
 * held by another connection, refused, sending or idle. The fixture stores port 5 in Settings
 * before a test body builds the interface, and a recorder collects the prompts. A read without
 * data yields the blank 0x20, so elapsed time and prompts tell the causes apart.
 */
#include <gtest/gtest.h>

#include "base/Paths.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/ComPortBInterface.h"
#include "support/RecordingPrompts.h"
#include "support/RefusedPorts.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class ComPortBInterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml");
        // Settings is shared by the whole process, so TearDown puts this value back for later
        // tests.
        previousPort_ = Settings::Instance().ComPort;
        Settings::Instance().ComPort = 5;
    }
    void TearDown() override { Settings::Instance().ComPort = previousPort_; }

    SimulatedPort port{ergosim::Profile::Named("silent").value(), "COM5"};
    RecordingPrompts prompts;

private:
    int previousPort_ = 1;
};

}  // namespace

TEST_F(ComPortBInterfaceTest, BusyPortIsReportedOnceAndReadsReturnAtOnce) {
    ComPortConnection holder;
    ASSERT_TRUE(holder.OpenCom("COM5"));
    LinkTiming slow = FastLinkTiming();
    // A single real wait would last twice the limit checked below, so the three reads and DropLoad
    // pass only if none of them waits.
    slow.readConstant = 2 * kWaitLimit;
    ScopedLinkTiming timing(slow);

    ComPortBInterface bike;
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bike.ReadByte(), 0x20);
    EXPECT_FALSE(bike.DropLoad());
    EXPECT_LT(Clock::now() - start, kWaitLimit) << "far below one read wait";
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{TextCtrl::Instance().GetText("ComPortBInterface", "_ComPortFailed")});
    EXPECT_FALSE(prompts.Texts().front().empty());
}

TEST_F(ComPortBInterfaceTest, APortTheSystemRefusesIsNamedAsRefused) {
    const RefusedPorts refused({"COM5"});
    ComPortBInterface bike;
    EXPECT_TRUE(bike.LinkFailed());
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{RefusedPorts::Refusal("COM5")});
}

TEST_F(ComPortBInterfaceTest, ReadsTheBinaryStreamAt9600) {
    ComPortBInterface bike;
    const termios line = port.sim.LineSettings();
    EXPECT_EQ(cfgetispeed(&line), B9600);
    // The explicit length keeps the bytes from the NUL on; without it the string would end after
    // three.
    const std::string packet("\xA5\r\n\0\x7F\xFF", 6);
    port.sim.Send(packet);
    std::string got;
    for (size_t i = 0; i < packet.size(); ++i) got += static_cast<char>(bike.ReadByte());
    EXPECT_EQ(got, packet);
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(ComPortBInterfaceTest, IdleLineGivesTheBlankAfterOneReadWait) {
    ScopedLinkTiming timing{LinkTiming{}};
    ComPortBInterface bike;
    const auto start = Clock::now();
    EXPECT_EQ(bike.ReadByte(), 0x20);
    // A failed port gives the blank too; the lower bound shows that this read really waited.
    EXPECT_GE(Clock::now() - start, 180ms);
    EXPECT_LT(Clock::now() - start, kWaitLimit) << "the read ends";
}

TEST_F(ComPortBInterfaceTest, DropLoadSendsOneCrAndDropsUnreadInput) {
    ComPortBInterface bike;
    port.sim.Send("xyz");
    // Reading x proves that the input has arrived, so DropLoad has yz to discard.
    ASSERT_EQ(bike.ReadByte(), 'x');
    EXPECT_TRUE(bike.DropLoad());
    ASSERT_TRUE(port.sim.WaitForReceived("\r", kWaitLimit));
    EXPECT_EQ(port.sim.ReceivedBytes(), "\r");
    EXPECT_EQ(bike.ReadByte(), 0x20);  // "yz" went with the purge
}
