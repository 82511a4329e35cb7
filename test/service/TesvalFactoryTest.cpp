/*
 * Checks how the factory finds out what is attached to the port set in ServiceSettings. It sends
 * "id" up to five times; without a usable identity an "AT" follows, and a device that answers it
 * as a modem gives no interface. Otherwise the device is woken up and the returned interface holds
 * the port until it is deleted. The tests compare the exact bytes the simulator received, so
 * number and order of the commands count.
 */
#include <gtest/gtest.h>

#include "service/ComPortConnection.h"
#include "service/ServiceSettings.h"
#include "service/TesvalFactory.h"
#include "ServiceTestSupport.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

const std::string kWakeUp = "check\r check\r check\r check\r";

// The bytes the simulator got once the last command of the wake-up has arrived.
std::string ReceivedAfterWakeUp(ergosim::Simulator& sim) {
    // EXPECT rather than ASSERT, which a function returning a value cannot use; after a timeout
    // the bytes received so far still reach the caller's comparison.
    EXPECT_TRUE(sim.WaitForReceived("belbpm off\r", kWaitLimit));
    return sim.ReceivedBytes();
}

std::unique_ptr<TesvalInterface> DetectOn(int port) {
    // The number stays set after the call; the SimulatedErgometers of each test puts the old one
    // back.
    ServiceSettings::Instance().SetPort(port);
    return TesvalFactory::Instance().GetTesvalInterface().link;
}

// An absent id or at means the device stays silent to that command. Version and special are
// compared only where an interface is expected.
struct DetectionCase {
    std::optional<std::string> id;
    std::optional<std::string> at;
    bool interface;
    int version;
    bool special;
};

TEST(ServiceTesvalFactory, DetectsTheFirmwareByTheIdentityReply) {
    // A device that is neither recognised nor a modem gets version 11 in special mode, so only the
    // special flag tells "V12" from a real "R30E V11.2".
    const DetectionCase cases[] = {
        {"R30E V11.2", std::nullopt, true, 11, false},
        {"V3.01", std::nullopt, true, 3, false},
        {"Tesval V10", std::nullopt, true, 10, false},
        {"V12", std::nullopt, true, 11, true},     // not a firmware of this tool: modem test, silent
        {"Hello", std::nullopt, true, 11, true},   // unknown text: modem test, silent
        {std::nullopt, std::nullopt, true, 11, true},
        {std::nullopt, "OK", false, 0, false},     // a modem
        {"V12", "OK", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("<silent>") + " / " + c.at.value_or("<silent>"));
        ergosim::Profile profile = ProfileAnswering(c.id);
        profile.at = c.at;
        SimulatedErgometers ports({{4, profile}});
        const auto ergometer = DetectOn(4);
        ASSERT_EQ(ergometer != nullptr, c.interface);
        if (ergometer) {
            EXPECT_EQ(ergometer->GetVersion(), c.version);
            EXPECT_EQ(ergometer->IsSpecialMode(), c.special);
        } else {
            ComPortConnection again;
            EXPECT_TRUE(again.OpenCom("COM4"));  // the modem's port was closed
        }
    }
}

TEST(ServiceTesvalFactory, SilentDeviceGetsFiveIdentityQueriesThenTheModemTest) {
    SimulatedErgometers ports({{4, ProfileAnswering(std::nullopt)}});
    const auto ergometer = DetectOn(4);
    ASSERT_NE(ergometer, nullptr);
    EXPECT_TRUE(ergometer->IsSpecialMode());
    // Unlike the other commands, the modem test ends in \r\n.
    EXPECT_EQ(ReceivedAfterWakeUp(ports.At(4)), "id\rid\rid\rid\rid\rAT\r\n" + kWakeUp + "belbpm off\r");
}

TEST(ServiceTesvalFactory, AnAnswerStopsTheIdentityQueries) {
    SimulatedErgometers ports({{4, ProfileAnswering(std::nullopt)}});
    int asked = 0;
    ports.At(4).OnCommand("id", [&asked](ergosim::Simulator& sim, const std::string&) {
        // Two queries stay unanswered and the third gets "V11", so exactly three are sent and no
        // modem test follows.
        if (++asked == 3) sim.SendReply("V11");
    });
    const auto ergometer = DetectOn(4);
    ASSERT_NE(ergometer, nullptr);
    EXPECT_EQ(ergometer->GetVersion(), 11);
    EXPECT_FALSE(ergometer->IsSpecialMode());
    EXPECT_EQ(ReceivedAfterWakeUp(ports.At(4)), "id\rid\rid\r" + kWakeUp + "belbpm off\r");
}

TEST(ServiceTesvalFactory, WakeUpLeavesTheTerminalShellOnlyOfAnEchoingErgometer) {
    for (bool echo : {false, true}) {
        ergosim::Profile profile = ProfileAnswering("V11");
        profile.echo = echo;
        SimulatedErgometers ports({{4, profile}});
        const auto ergometer = DetectOn(4);
        ASSERT_NE(ergometer, nullptr);
        // The echo adds one line, the byte 0x14 with its \r, between the wake-up and "belbpm off".
        const std::string expected =
            "id\r" + kWakeUp + (echo ? std::string("\x14\r") : std::string()) + "belbpm off\r";
        EXPECT_EQ(ReceivedAfterWakeUp(ports.At(4)), expected) << "echo " << echo;
    }
}

TEST(ServiceTesvalFactory, PortThatCannotBeOpenedGivesNoInterface) {
    SimulatedErgometers ports({{4, {}}});
    EXPECT_EQ(DetectOn(9), nullptr);
    EXPECT_EQ(DetectOn(0), nullptr);
    ComPortConnection holder;
    ASSERT_TRUE(holder.OpenCom("COM4"));
    EXPECT_EQ(DetectOn(4), nullptr);
    // The port is still set to 4 by the call above, so this meets the held port too.
    EXPECT_EQ(TesvalFactory::Instance().GetComPortConnection().link, nullptr);
}

TEST(ServiceTesvalFactory, DeletingTheInterfaceClosesItsPort) {
    SimulatedErgometers ports({{4, {}}});
    auto ergometer = DetectOn(4);
    ASSERT_NE(ergometer, nullptr);
    ComPortConnection other;
    EXPECT_FALSE(other.OpenCom("COM4"));
    ergometer.reset();
    // The connection refused before can be used again: only the deleted interface stood in its
    // way.
    EXPECT_TRUE(other.OpenCom("COM4"));
}

}  // namespace
