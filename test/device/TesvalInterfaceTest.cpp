/*
 * Checks the part of the ergometer protocol that the variants share: smoothing of the pulse, the
 * text of each command, the wake-up and the reading of text replies. Most tests open a connection
 * to a simulated port, hand it to a minimal interface and compare exact bytes or strings. Creating
 * the interface starts a wake-up that writes to the port, so a test that compares later output has
 * to let it finish first. The pulse filter and the number parsing need no open port.
 */
#include <gtest/gtest.h>
#include <climits>

#include <climits>

#include <functional>

#include "base/FormatSettings.h"
#include "device/TesvalInterface.h"
#include "support/FakeInterface.h"
#include "device/TesvalInterfaceV10.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The readers belong to the protocol variants; these tests need only the base.
class BaseOnly : public FakeInterface {
public:
    explicit BaseOnly(std::unique_ptr<ComPortConnection> connection) : FakeInterface(0, false, std::move(connection)) {}
};

// The default timing is evaluated at each call, so it follows whatever timing is current then. The
// checks use EXPECT because ASSERT cannot be used in a function that returns a value.
std::unique_ptr<BaseOnly> Connect(const std::string& port, const LinkTiming& timing = LinkTiming::Current()) {
    auto conn = std::make_unique<ComPortConnection>(timing);
    EXPECT_TRUE(conn->OpenCom(port));
    EXPECT_TRUE(conn->SetUpCom(4800, 8, 1));
    return std::make_unique<BaseOnly>(std::move(conn));
}

// The bytes one action puts on the wire, once they have all arrived.
std::string Wire(SimulatedPort& port, const std::function<void()>& action, const std::string& expected) {
    // Clearing has to come before the action, or bytes of the previous case would count as this
    // one's.
    port.sim.ClearLog();
    action();
    // The result is ignored on purpose: after a timeout the bytes that did arrive are returned,
    // and the caller's comparison shows the difference.
    port.sim.WaitForReceived(expected, kWaitLimit);
    return port.sim.ReceivedBytes();
}

}  // namespace

TEST(TesvalInterface, FilterPulseReplacesJumpsUntilTheTenth) {
    struct Case {
        const char* what;
        std::vector<int> in;
        std::vector<int> out;
    };
    // A fresh filter takes its first reading as it comes: nothing to compare it to.
    auto after80 = [](std::vector<int> tail, bool) {
        // Ten equal readings settle the filter at 80, so each tail is judged against a known
        // value.
        std::vector<int> all(10, 80);
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<int> nine150(9, 150), nine80(9, 80);
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A change of 15 or more is held back and the last accepted value given instead: after 80, 95
    // gives 80 but 94 passes. Nine readings of 150 in a row give 80 and the tenth gives 150. If 81
    // comes after the ninth, it is accepted and the count starts anew, so the next 150 gives 81.
    // The last case needs a comparison that survives the distance from INT_MAX to INT_MIN, which
    // does not fit in an int.
    const Case cases[] = {
        {"fresh: the first reading is taken", {120, 120, 60}, {120, 120, 120}},
        {"fresh: small values pass", {14, 20, 6}, {14, 20, 6}},
        {"a step of 15 up is a jump", after80({95, 94}, false), after80({80, 94}, true)},
        {"a step of 15 down is a jump", after80({65, 66}, false), after80({80, 66}, true)},
        {"the tenth jump is taken", after80(join(nine150, {150}), false), after80(join(nine80, {150}), true)},
        {"an accepted value restarts the count", after80(join(nine150, {81, 150}), false),
         after80(join(nine80, {81, 81}), true)},
        {"readings at the ends of the range are far apart",
         after80(join(std::vector<int>(10, INT_MAX), {INT_MIN}), false),
         after80(join(nine80, {INT_MAX, INT_MAX}), true)},
    };
    for (const auto& c : cases) {
        // The filter remembers its last value and its count of jumps, so each case needs a new
        // one.
        BaseOnly filter(std::make_unique<ComPortConnection>());  // never opened: the wake-up does nothing
        std::vector<int> out;
        for (const int v : c.in) out.push_back(filter.FilterPulse(v));
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(TesvalInterface, V10ReadingsBeyondAFloatAreRefused) {
    EXPECT_FLOAT_EQ(TesvalInterfaceV10::ParseReading("0250,75"), 251.25f);
    // 1e300 fits a double but not a float, and -1e39 lies below the lowest float, so both must be
    // refused rather than turned into infinity. "1.5" fails because the decimal separator is the
    // comma, and empty text is no number either.
    for (const char* text : {"1e300", "-1e39", "inf", "nan", "1.5", ""})
        EXPECT_THROW(TesvalInterfaceV10::ParseReading(text), TesvalInterfaceV10::EBadArgs) << text;
    // The wanted tag stands second, so the value must be taken from behind its own name and not
    // from the first equals sign.
    EXPECT_FLOAT_EQ(TesvalInterfaceV10::ParseTaggedValue("rpmres=0060 bpmres=0120", "bpmres"), 120.0f);
}

TEST(TesvalInterface, CommandsGoOutExactlyAsTheErgometerExpects) {
    SimulatedPort port;
    auto iface = Connect(port.name);
    // Without this wait, late wake-up bytes could arrive after the log is cleared and spoil the
    // first case.
    ASSERT_TRUE(port.sim.WaitForReceived("belbpm off\r", kWaitLimit, 2));  // the wake-up is over
    // With a comma as the process's separator, the points expected in the force commands show that
    // the wire format does not depend on that setting.
    ASSERT_EQ(FormatSettings::Process().DecimalSeparator, ',');
    struct Case {
        int flywheel;
        std::function<void(TesvalInterface&)> action;
        std::string wire;
    };
    // Power and force are scaled by 7 / flywheel: 100 goes out as 70 on flywheel 10 and as 50 on
    // 14, and a force of 2.5 on 14 as 1.25. Power is sent as a whole number, so 101 on 14, which
    // is 50.5, goes out as 50. Force has two decimals, so 0.004 becomes 0.00. The references for
    // rpm and pulse go out unscaled whatever the flywheel.
    const Case cases[] = {
        {7, [](auto& i) { i.SetPower(100); }, "power 100\r"},
        {10, [](auto& i) { i.SetPower(100); }, "power 70\r"},
        {14, [](auto& i) { i.SetPower(100); }, "power 50\r"},
        {14, [](auto& i) { i.SetPower(101); }, "power 50\r"},
        {10, [](auto& i) { i.SetPower(10); }, "power 7\r"},
        {7, [](auto& i) { i.SetForce(3); }, "force 3.00\r"},
        {10, [](auto& i) { i.SetForce(3); }, "force 2.10\r"},
        {14, [](auto& i) { i.SetForce(2.5f); }, "force 1.25\r"},
        {7, [](auto& i) { i.SetForce(0.004f); }, "force 0.00\r"},
        {7, [](auto& i) { i.SetBelBpm(false); }, "belbpm off\r"},
        {7, [](auto& i) { i.SetBelBpm(true); }, "belbpm on\r"},
        {7, [](auto& i) { i.SetMetronomeLed(true); }, "ledmet on\r"},
        {7, [](auto& i) { i.SetMetronomeLed(false); }, "ledmet off\r"},
        {10, [](auto& i) { i.SetRpmRef(60); }, "rpmref 60\r"},
        {14, [](auto& i) { i.SetPulseRef(120); }, "pulse ref 120\r"},
        {7, [](auto& i) { i.SetServo(true); }, "servo on\r"},
        {7, [](auto& i) { i.SetServo(false); }, "servo off\r"},
        {7, [](auto& i) { i.SetEnv("cmdtype", "4"); }, "env cmdtype=4\r"},
        {7, [](auto& i) { i.SetName("Bike 2"); }, "env name=Bike 2\r"},
        {7, [](auto& i) { i.Calibrate(); }, "cal\r"},
    };
    for (const auto& c : cases) {
        // Sets the flywheel for this case only; it has to be in place before the action runs,
        // since the scaling depends on it.
        ScopedFlywheel flywheel(c.flywheel);
        EXPECT_EQ(Wire(port, [&] { c.action(*iface); }, c.wire), c.wire) << "flywheel " << c.flywheel;
    }
}

TEST(TesvalInterface, WakeUpAnswersAnEchoWithDc4AndCr) {
    for (const bool echo : {true, false}) {
        ergosim::Profile profile;
        profile.echo = echo;
        SimulatedPort port(profile);
        // The echo decides what follows, so a loaded machine that holds the simulator back
        // must not turn it into silence.
        LinkTiming patient = FastLinkTiming();
        patient.readConstant = std::chrono::seconds(2);
        auto iface = Connect(port.name, echo ? patient : FastLinkTiming());
        // The two sequences differ only in the \x14 and CR that an echoing device gets before the
        // closing "belbpm off".
        const std::string expected = echo ? "belbpm off\rcheck\r check\r check\r check\r\x14\rbelbpm off\r"
                                          : "belbpm off\rcheck\r check\r check\r check\rbelbpm off\r";
        ASSERT_TRUE(port.sim.WaitForReceived(expected, kWaitLimit)) << "echo " << echo;
        EXPECT_EQ(port.sim.ReceivedBytes(), expected) << "echo " << echo;
        EXPECT_FALSE(iface->IsSpecialMode());
    }
}

TEST(TesvalInterface, GetEnvTakesTheValueBetweenEqualsAndCr) {
    SimulatedPort port;
    auto iface = Connect(port.name);
    // An empty result covers silence, an empty value and a value whose CR is missing. "Not
    // Defined!!!" means that something came back but held no value at all.
    const std::pair<std::string, std::string> cases[] = {
        {"env cmdtype\r\ncmdtype=2\r\n>", "2"},
        {"cmdtype=2\r\n>", "2"},                       // no echo
        {"env cmdtype\r\ncmdtype=2", ""},              // no CR after the value
        {"env cmdtype\r\ncmdtype=\r\n>", ""},          // empty value
        {"env cmdtype\r\n>", "Not Defined!!!"},        // only the echo came back
        {"", ""},                                      // silence
        // The window counts from the echo: a long value before a late echo is cut before its CR.
        {"cmdtype=1234567890123456\r\nenv cmdtype\r\n>", ""},
        {"cmdtype=12345678901\r\nenv cmdtype\r\n>", "12345678901"},
    };
    for (const auto& [reply, value] : cases) {
        // Sets the reply anew for each case, while the same interface is used throughout, so no
        // case may leave unread bytes behind for the next.
        port.sim.ReplyTo("env cmdtype", reply);
        EXPECT_EQ(iface->GetEnv("env cmdtype"), value) << reply;
    }
}

TEST(TesvalInterface, TextCommandsOnEchoingErgometers) {
    ergosim::Profile profile;
    profile.echo = true;
    profile.prompt = ">";
    profile.cmdtype = "2";
    SimulatedPort port(profile);
    auto iface = Connect(port.name);

    EXPECT_EQ(iface->GetEnv("env cmdtype"), "2");
    EXPECT_EQ(iface->GetEnv("env nothing"), "Not Defined!!!");
    // The listing comes without the echo of its command, whereas SendCommand and GetId below
    // return echo, answer and prompt as received.
    EXPECT_EQ(iface->GetEnvListing(), "cmdtype=2\r\n>");
    EXPECT_EQ(iface->SendCommand("env cmdtype"), "env cmdtype\r\ncmdtype=2\r\n>");
    EXPECT_EQ(iface->GetId(), "id\r\nV11\r\n>");

    profile.prompt.clear();
    // Changing the local profile is not enough; the simulator gets the empty prompt through this
    // call.
    port.sim.SetProfile(profile);
    EXPECT_EQ(iface->SendCommand("save"), "Not Defined!!!");  // the echo alone
    // Sent without any command before it: ReadReply returns what arrives without writing or
    // expecting an echo.
    port.sim.Send("late");
    EXPECT_EQ(iface->ReadReply(), "late");
}

TEST(TesvalInterface, EnvListingOnASilentPortEndsAfterItsPauses) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    // Uses the default timing instead of the current one, because the lower bound of 650 ms below
    // depends on its pauses.
    auto iface = Connect(port.name, LinkTiming{});
    const auto start = Clock::now();
    EXPECT_EQ(iface->GetEnvListing(), "");
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 650ms);
    EXPECT_LT(elapsed, kWaitLimit) << "the listing ends";
}
