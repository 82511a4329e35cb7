/*
 * These tests drive the ergometer interface end to end against a simulated device and compare what
 * it returns, and what reaches the wire, with fixed values. A fixture selects the port, has the
 * factory detect the simulator and hands out the resulting interface. A test then sets readings or
 * scripts a reply on the simulator, calls the interface and checks the result or the simulator's
 * log of received bytes. Writes arrive some time after the call returns, so tests wait for the
 * last command before they look at the log or go on to a query. The number parsers are tested
 * directly, without a device.
 */
#include <gtest/gtest.h>

#include "service/ServiceSettings.h"
#include "service/TesvalFactory.h"
#include "service/TesvalInterfaceV10.h"
#include "service/TesvalInterfaceV11.h"
#include "ServiceTestSupport.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// An ergometer of the profile on COM4 and its interface.
class ErgometerAt4 {
public:
    // The port has to be selected before the factory is asked, because the search uses the current
    // setting. Waiting for "belbpm off" lets the wake-up commands arrive first; otherwise they
    // could land in a log that a test has just cleared.
    explicit ErgometerAt4(const ergosim::Profile& profile = {}) : ports_({{4, profile}}) {
        ServiceSettings::Instance().SetPort(4);
        ergometer = TesvalFactory::Instance().GetTesvalInterface().link;
        if (!ergometer) throw std::runtime_error("no ergometer detected");
        sim().WaitForReceived("belbpm off\r", kWaitLimit);
    }
    ergosim::Simulator& sim() { return ports_.At(4); }

    // Null until the constructor body fills it. It is declared before ports_, so on destruction
    // the simulator goes first and the interface after it.
    std::unique_ptr<TesvalInterface> ergometer;

private:
    SimulatedErgometers ports_;
};

// An interface whose filter has accepted `rate`.
int SettleFilter(TesvalInterface& ergometer, int rate) {
    int shown = 0;
    // Ten equal readings are enough from any starting value: a near one is taken at once, and a
    // jump is held nine times and taken at the tenth.
    for (int i = 0; i < 10; ++i) shown = ergometer.FilterPulse(rate);
    return shown;
}

TEST(ServiceTesvalInterface, FilterPulseHoldsJumpsUntilTheTenth) {
    ErgometerAt4 at4;
    TesvalInterface& ergometer = *at4.ergometer;
    // A new interface starts from 0: a steady 75 shows 0 nine times, then 75.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ergometer.FilterPulse(75), 0) << i;
    EXPECT_EQ(ergometer.FilterPulse(75), 75);

    // From 80, both 94 and 66 are taken at once, a step of 14 either way, while 95 after 66, a
    // step of 29, is held. The limit lies between the two.
    ASSERT_EQ(SettleFilter(ergometer, 80), 80);
    EXPECT_EQ(ergometer.FilterPulse(94), 94);
    ASSERT_EQ(SettleFilter(ergometer, 80), 80);
    EXPECT_EQ(ergometer.FilterPulse(66), 66);
    // The held readings differ, 95 to 103, so what counts is the number of jumps in a row and not
    // a repeated value. The tenth reading is shown as it is, 110.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ergometer.FilterPulse(95 + i), 66) << i;
    EXPECT_EQ(ergometer.FilterPulse(110), 110);
    // An accepted reading ends a run of jumps.
    for (int i = 0; i < 5; ++i) ergometer.FilterPulse(150);
    // 112 is near 110, so it is shown and the five jumps before it are forgotten. If they still
    // counted, the fifth 150 below would already be the tenth jump and would show.
    EXPECT_EQ(ergometer.FilterPulse(112), 112);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ergometer.FilterPulse(150), 112) << i;
}

TEST(ServiceTesvalInterface, FlywheelScalesForceAndPowerOfEveryVariant) {
    struct Case {
        int flywheel;
        int expected;
    };
    for (const bool v10 : {false, true}) {
        // With a raw reading of 70, flywheel 14 doubles it, while 7 and 12 leave it alone.
        // Flywheel 10 gives 99, so its factor is near 1.41; a plain 1.4 would give 98. Cadence is
        // not scaled.
        for (const Case c : {Case{10, 99}, Case{14, 140}, Case{7, 70}, Case{12, 70}}) {
            SCOPED_TRACE("v10 " + std::to_string(v10) + ", flywheel " + std::to_string(c.flywheel));
            ergosim::Profile profile = *ergosim::Profile::Named(v10 ? "v10" : "v11");
            ErgometerAt4 at4(profile);
            // Set after the interface exists, so the factor must be looked up when a value is read
            // and not stored when the interface is made.
            ServiceSettings::Instance().Flywheel = c.flywheel;
            at4.sim().SetForce(70);
            at4.sim().SetPower(70);
            at4.sim().SetCadence(60);
            EXPECT_EQ(at4.ergometer->GetForce(), c.expected);
            EXPECT_EQ(at4.ergometer->GetPower(), c.expected);
            EXPECT_EQ(at4.ergometer->GetPedal(), 60);
        }
    }
}

TEST(ServiceTesvalInterface, SingleReadingKeepsTheLastValueOnAReplyThatIsNoNumber) {
    ErgometerAt4 at4;
    at4.sim().SetPower(120);
    EXPECT_EQ(at4.ergometer->GetPower(), 120);
    // Text without digits and, below, silence both leave 120 standing; neither may turn into 0 or
    // an error value.
    at4.sim().ReplyTo("power", "busy\r\n");
    EXPECT_EQ(at4.ergometer->GetPower(), 120);
    at4.sim().ReplyTo("power", "");
    EXPECT_EQ(at4.ergometer->GetPower(), 120);
}

TEST(ServiceTesvalInterface, V11ReadValuesShowsOneZeroAsThePreviousValue) {
    ErgometerAt4 at4;
    at4.sim().SetCadence(60);
    at4.sim().SetHeartRate(0);
    at4.sim().SetPower(100);
    at4.sim().SetForce(50);
    // No reading gives -9, so an output that was left unwritten would show. Heart rate 0 on the
    // first call comes out as 0, not as the caller's -9.
    int cadence = -9, heartRate = -9, power = -9, force = -9;
    at4.ergometer->ReadValues(cadence, heartRate, power, force);
    EXPECT_EQ(cadence, 60);
    EXPECT_EQ(heartRate, 0);
    EXPECT_EQ(power, 100);
    EXPECT_EQ(force, 50);

    // The first 0 after 100 is shown as 100, and a second 0 in a row is believed. A single dropout
    // therefore never reaches the display, at the cost of one reading's delay for a real stop.
    at4.sim().SetPower(0);
    at4.ergometer->ReadValues(cadence, heartRate, power, force);
    EXPECT_EQ(power, 100);
    at4.ergometer->ReadValues(cadence, heartRate, power, force);
    EXPECT_EQ(power, 0);

    at4.sim().SetPower(80);
    at4.sim().SetForce(30);
    // Power still takes its new 80, while force stays at 50 although the simulator now holds 30.
    at4.sim().ReplyTo("force", "");  // three numbers only
    at4.ergometer->ReadValues(cadence, heartRate, power, force);
    EXPECT_EQ(power, 80);
    EXPECT_EQ(force, 50);
}

TEST(ServiceTesvalInterface, ParseNextNumberTakesDigitRunsOffTheFront) {
    std::string reply = "-12\r\n 60x7";
    // The string is passed by reference and shortened by each call. Anything that is not a digit
    // is skipped, so the minus sign is lost and -12 reads as 12; -1 means that no digits are left.
    EXPECT_EQ(TesvalInterfaceV11::ParseNextNumber(reply), 12);
    EXPECT_EQ(TesvalInterfaceV11::ParseNextNumber(reply), 60);
    EXPECT_EQ(TesvalInterfaceV11::ParseNextNumber(reply), 7);
    EXPECT_EQ(TesvalInterfaceV11::ParseNextNumber(reply), -1);
    // A number too big for an int also gives -1, but its digits are consumed, so the next call
    // goes on to 5. A caller cannot tell the two meanings of -1 apart.
    std::string huge = "99999999999999 5";
    EXPECT_EQ(TesvalInterfaceV11::ParseNextNumber(huge), -1);
    EXPECT_EQ(TesvalInterfaceV11::ParseNextNumber(huge), 5);
}

TEST(ServiceTesvalInterface, V10ValuesRoundAboveOneHalfWithEitherSeparator) {
    const std::pair<const char*, int> tagged[] = {
        {"bpmres=12.5", 12}, {"bpmres=12.6", 13}, {"bpmres=12,6", 13}, {"bpmres=0060", 60}, {"bpmres=12.4", 12}};
    for (const auto& [text, expected] : tagged) {
        // The cast cuts off decimals, so 13 from "12.6" proves that the parser itself rounds.
        // Exactly one half goes down, 12.5 to 12, and leading zeros do not make the number octal:
        // "0060" is 60, not 48.
        EXPECT_EQ(static_cast<int>(TesvalInterfaceV10::ParseTaggedValue(text, "bpmres")), expected) << text;
        std::string reply = text;
        EXPECT_EQ(static_cast<int>(TesvalInterfaceV10::ParseValue(reply)), expected) << text;
    }
    // A wrong tag, a tag with nothing behind it and text without digits all throw, so a caller can
    // tell a missing value from a real 0.
    EXPECT_THROW(TesvalInterfaceV10::ParseTaggedValue("rpmres=0060", "bpmres"), TesvalInterfaceV10::EBadArgs);
    EXPECT_THROW(TesvalInterfaceV10::ParseTaggedValue("bpmres=", "bpmres"), TesvalInterfaceV10::EBadArgs);
    std::string junk = "bpmres=ab";
    EXPECT_THROW(TesvalInterfaceV10::ParseValue(junk), TesvalInterfaceV10::EBadArgs);
}

TEST(ServiceTesvalInterface, V10ReadValuesKeepsAMissingValueAndReadsTheOthers) {
    ErgometerAt4 at4(*ergosim::Profile::Named("v10"));
    // Without this the filter would start from 0, hold 72 as a jump and show 0 on the first read.
    // From 70 it is accepted at once.
    SettleFilter(*at4.ergometer, 70);
    at4.sim().SetCadence(60);
    at4.sim().SetHeartRate(72);
    at4.sim().SetPower(100);
    at4.sim().SetForce(40);
    int cadence = 0, heartRate = 0, power = 0, force = 0;
    at4.ergometer->ReadValues(cadence, heartRate, power, force);
    EXPECT_EQ(heartRate, 72);

    // Silence on one value must neither shift nor block the others: cadence and force take their
    // new values while heart rate keeps 72.
    at4.sim().ReplyTo("pulse", "");
    at4.sim().SetCadence(65);
    at4.sim().SetPower(0);
    at4.sim().SetForce(45);
    at4.ergometer->ReadValues(cadence, heartRate, power, force);
    EXPECT_EQ(cadence, 65);
    EXPECT_EQ(heartRate, 72);
    EXPECT_EQ(power, 0);  // no value is special for being 0
    EXPECT_EQ(force, 45);
}

TEST(ServiceTesvalInterface, GetEnvGivesTheValueAfterTheEqualsSign) {
    struct Case {
        bool echo;
        const char* reply;  // to "env pot0"; null: the simulator's own answer
        std::string expected;
    };
    const Case cases[] = {
        {false, nullptr, "512"},
        {true, nullptr, "512"},          // echo, then the line
        {false, "7 steps\r\n", "7 steps"},  // no "=": whole
        {false, "", ""},                 // silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "<own>");
        ergosim::Profile profile;
        profile.echo = c.echo;
        ErgometerAt4 at4(profile);
        at4.ergometer->SetEnv("pot0", "512");
        ASSERT_TRUE(at4.sim().WaitForReceived("env pot0=512\r", kWaitLimit));
        if (c.reply) at4.sim().ReplyTo("env pot0", c.reply);
        // With echo on, the simulator has sent back the setting's own text. It is read away here
        // so that it does not stand in front of the answer to GetEnv.
        at4.ergometer->ReadReply();
        EXPECT_EQ(at4.ergometer->GetEnv("env pot0"), c.expected);
    }
}

TEST(ServiceTesvalInterface, EchoOnlyReplyMeansNotDefined) {
    ergosim::Profile profile;
    profile.echo = true;
    ErgometerAt4 at4(profile);
    at4.ergometer->ReadReply();  // the echo of the wake-up's last command
    // With echo on, an unknown name brings back the command's own text and nothing more. That is
    // what the interface turns into this message.
    EXPECT_EQ(at4.ergometer->GetEnv("env nosuch"), "Not Defined!!!");
    EXPECT_EQ(at4.ergometer->SendCommand("frobnicate"), "Not Defined!!!");
    EXPECT_EQ(at4.ergometer->SendCommand("id"), "id\r\nV11");  // echo and answer, whole
}

TEST(ServiceTesvalInterface, EnvListingDropsOnlyTheEcho) {
    for (bool echo : {false, true}) {
        ergosim::Profile profile;
        profile.echo = echo;
        ErgometerAt4 at4(profile);
        at4.ergometer->SetEnv("pot0", "512");
        // A setting that is no variable goes between two that are, to show that the listing leaves
        // it out and keeps the others in order. The count at the end proves that it did arrive.
        at4.ergometer->SendSetting("bpmala", "on");
        at4.ergometer->SetEnv("brk", "3");
        ASSERT_TRUE(at4.sim().WaitForReceived("env brk=3\r", kWaitLimit));
        at4.ergometer->ReadReply();
        EXPECT_EQ(at4.ergometer->GetEnvListing(), "pot0=512\r\nbrk=3") << "echo " << echo;
        EXPECT_EQ(at4.sim().CountReceived("bpmala on\r"), 1u);
    }
}

TEST(ServiceTesvalInterface, CommandsGoOutAsTheFirmwareExpectsThem) {
    ErgometerAt4 at4;
    at4.sim().ClearLog();
    at4.ergometer->SetBelBpm(true);
    at4.ergometer->SetRemote();
    at4.ergometer->SetServo(false);
    at4.ergometer->Calibrate();
    // "cal" is the last command sent, so once it is there the whole log can be compared. GetId
    // comes after the comparison because it would add its own "id" to the log.
    ASSERT_TRUE(at4.sim().WaitForReceived("cal\r", kWaitLimit));
    EXPECT_EQ(at4.sim().ReceivedBytes(), "belbpm on\rremote\rservo off\rcal\r");
    EXPECT_EQ(at4.ergometer->GetId(), "V11");
}

TEST(ServiceTesvalInterface, GetIdGivesUpAfterFiveSilentTries) {
    ErgometerAt4 at4;
    at4.sim().ReplyTo("id", "");
    at4.sim().ClearLog();
    EXPECT_EQ(at4.ergometer->GetId(), "");
    // Five queries and nothing else go out, and the result is an empty string, not an exception.
    EXPECT_EQ(at4.sim().ReceivedBytes(), "id\rid\rid\rid\rid\r");
}

}  // namespace
