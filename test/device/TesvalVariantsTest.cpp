#include <gtest/gtest.h>

#include <optional>

#include "base/IxoConsoleLogger.h"
#include "device/TesvalBRIOInterface.h"
#include "device/TesvalInterfaceV10.h"
#include "device/TesvalInterfaceV11.h"
#include "device/TesvalInterfaceV3.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A variant on the simulator, past its wake-up, with the log cleared.
template <class Variant>
std::unique_ptr<Variant> Open(SimulatedPort& port, const LinkTiming& timing = LinkTiming::Current()) {
    auto conn = std::make_unique<ComPortConnection>(timing);
    EXPECT_TRUE(conn->OpenCom(port.name));
    EXPECT_TRUE(conn->SetUpCom(4800, 8, 1));
    auto variant = std::make_unique<Variant>(std::move(conn));
    EXPECT_TRUE(port.sim.WaitForReceived("belbpm off\r", kWaitLimit, 2));
    port.sim.ClearLog();
    return variant;
}

void Silence(SimulatedPort& port, const std::string& command) {
    port.sim.OnCommand(command, [](ergosim::Simulator&, const std::string&) {});
}

struct Readings {
    int rpm = -9, pulse = -9, power = -9, force = -9;
    bool operator==(const Readings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Readings& r) {
    return out << "rpm " << r.rpm << " pulse " << r.pulse << " power " << r.power << " force " << r.force;
}

// The combined reading; nullopt for no reading.
std::optional<Readings> Read(TesvalInterface& iface) {
    Readings r;
    if (!iface.ReadValues(r.rpm, r.pulse, r.power, r.force)) return std::nullopt;
    return r;
}

// ParseNextNumber works on the stored reply; this sets it.
class ReplyV11 : public TesvalInterfaceV11 {
public:
    ReplyV11() : TesvalInterfaceV11(std::make_unique<ComPortConnection>()) {}
    void SetReply(const std::string& reply) { reply_ = reply; }
};

}  // namespace

TEST(TesvalVariants, ParseNextNumberTakesDigitRunsInTurn) {
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"60\r\n120\r\n150\r\n2", {60, 120, 150, 2, -1}},
        {"pedal\r\n60\r\n>pulse\r\n0\r\n>", {60, 0, -1}},
        {"a12b34", {12, 34, -1}},
        {"12", {12, -1}},
        {"007x", {7, -1}},
        {"-5", {5, -1}},
        {"99999999999 5", {-1, 5, -1}},  // too large for an int
        {"", {-1}},
    };
    for (const auto& [reply, numbers] : cases) {
        ReplyV11 v11;
        v11.SetReply(reply);
        std::vector<int> got;
        for (size_t i = 0; i < numbers.size(); ++i) got.push_back(v11.ParseNextNumber());
        EXPECT_EQ(got, numbers) << reply;
    }
}

TEST(TesvalVariants, V11CombinedReadingFollowsFlywheelAndFilter) {
    SimulatedPort port;
    port.sim.SetCadence(60);
    port.sim.SetHeartRate(120);
    port.sim.SetPower(150);
    port.sim.SetForce(2);
    auto v11 = Open<TesvalInterfaceV11>(port);

    ScopedFlywheel flywheel7(7);
    // The first heart rate of a connection has nothing to be compared to: it shows at once.
    for (int i = 1; i <= 10; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(Read(*v11), (Readings{60, 120, 150, 2})) << "reading " << i;
        // The drain of late replies comes first: the command goes out only after one silence.
        const auto log = port.sim.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_GE(log.front().at - start, 90ms);
        EXPECT_EQ(port.sim.ReceivedBytes(), "pedal\rpulse\rpower\rforce\r");
        port.sim.ClearLog();
    }
    ScopedFlywheel flywheel10(10);
    EXPECT_EQ(Read(*v11), (Readings{60, 120, 214, 2}));
    ScopedFlywheel flywheel14(14);
    EXPECT_EQ(Read(*v11), (Readings{60, 120, 300, 4}));

    // Later jumps are filtered: the tenth in a row gets through.
    port.sim.SetHeartRate(150);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Read(*v11)->pulse, i < 10 ? 120 : 150) << "reading " << i;
}

TEST(TesvalVariants, V11CombinedReadingShowsAFirstZeroLateAndAGapAsNoReading) {
    SimulatedPort port;
    ScopedFlywheel flywheel(7);
    port.sim.SetCadence(60);
    port.sim.SetHeartRate(10);
    port.sim.SetPower(150);
    port.sim.SetForce(2);
    auto v11 = Open<TesvalInterfaceV11>(port);
    EXPECT_EQ(Read(*v11), (Readings{60, 10, 150, 2}));

    port.sim.SetCadence(0);
    port.sim.SetPower(0);
    EXPECT_EQ(Read(*v11), (Readings{60, 10, 150, 2}));  // a first zero shows the previous value
    EXPECT_EQ(Read(*v11), (Readings{0, 10, 0, 2}));

    port.sim.SetCadence(70);
    port.sim.SetPower(100);
    port.sim.SetForce(5);
    Silence(port, "force");  // three numbers only: nothing of it is a reading
    EXPECT_EQ(Read(*v11), std::nullopt);

    // What came before the gap is forgotten: a zero now is a zero, a new heart rate shows at once.
    port.sim.OnCommand("force", [](ergosim::Simulator& sim, const std::string&) { sim.SendReply("5"); });
    port.sim.SetCadence(0);
    port.sim.SetHeartRate(90);
    EXPECT_EQ(Read(*v11), (Readings{0, 90, 100, 5}));
}

TEST(TesvalVariants, V11RefusesRepliesNoErgometerSends) {
    struct Case {
        const char* command;
        std::string reply;  // sent for that command instead of its reading, with CR LF
        bool reading;
    };
    const Case cases[] = {
        {"pulse", "250", true},
        {"pedal", "250", true},
        {"pulse", "251", false},
        {"pedal", "300", false},
        {"pulse", "", false},
        {"power",
         "9\x85"
         "9",
         false},
        {"pulse", "12\x01", false},
        {"force", "7\xFF", false},
        {"pedal", "ab60cd", true},
        {"force", "7\r\n120", false},  // a late answer of an earlier exchange behind this one
        {"power", "2500", true},
        {"power", "2501", false},  // above any power a person produces
    };
    ScopedFlywheel unscaled(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.reply);
        SimulatedPort port;
        port.sim.SetCadence(60);
        port.sim.SetHeartRate(120);
        port.sim.SetPower(100);
        auto v11 = Open<TesvalInterfaceV11>(port);
        const std::string reply = c.reply;
        port.sim.OnCommand(c.command,
                           [reply](ergosim::Simulator& sim, const std::string&) { sim.SendReply(reply); });
        EXPECT_EQ(Read(*v11).has_value(), c.reading);
    }
}

TEST(TesvalVariants, SingleReadingsScaleAsTheirFirmwareDoes) {
    struct Case {
        const char* variant;
        int flywheel;
        int force, power;  // expected for a force of 3 and a power of 150
    };
    const Case cases[] = {
        {"V11", 7, 3, 150}, {"V11", 10, 4, 214}, {"V11", 14, 6, 300},
        {"V3", 10, 4, 214}, {"BRIO", 10, 3, 150}, {"BRIO", 14, 3, 150},
    };
    for (const auto& c : cases) {
        SimulatedPort port;
        port.sim.SetCadence(61);
        port.sim.SetForce(3);
        port.sim.SetPower(150);
        ScopedFlywheel flywheel(c.flywheel);
        std::unique_ptr<TesvalInterface> iface;
        if (std::string(c.variant) == "V11") iface = Open<TesvalInterfaceV11>(port);
        if (std::string(c.variant) == "V3") iface = Open<TesvalInterfaceV3>(port);
        if (std::string(c.variant) == "BRIO") iface = Open<TesvalBRIOInterface>(port);
        EXPECT_EQ(iface->GetForce(), c.force) << c.variant << " " << c.flywheel;
        EXPECT_EQ(iface->GetPower(), c.power) << c.variant << " " << c.flywheel;
        EXPECT_EQ(iface->GetPedal(), 61) << c.variant;
        if (c.flywheel == 14) {
            EXPECT_EQ(Read(*iface), (Readings{61, 0, c.power, c.force})) << c.variant;
        }
    }
}

TEST(TesvalVariants, SingleReadingsKeepTheLastValueOnAnythingButAnInteger) {
    SimulatedPort port;
    auto v11 = Open<TesvalInterfaceV11>(port);
    port.sim.SetCadence(61);
    EXPECT_EQ(v11->GetPedal(), 61);
    for (const char* reply : {"61 rpm", "6.5", "", "99999999999"}) {
        port.sim.ReplyTo("pedal", reply);
        port.sim.SetCadence(75);
        EXPECT_EQ(v11->GetPedal(), 61) << reply;
    }
    port.sim.ReplyTo("pulse", "12\r\n");
    EXPECT_EQ(v11->GetPulse(), 12);
    port.sim.ReplyTo("pulse", "120\r\n");
    EXPECT_EQ(v11->GetPulse(), 12);  // the jump filter applies
}

TEST(TesvalVariants, V3AndBrioWriteTheirReadingsToTheConsole) {
    CIxoConsoleLogger::Instance().Enable();
    SimulatedPort port(*ergosim::Profile::Named("v20"));
    port.sim.SetCadence(60);
    port.sim.SetHeartRate(12);
    port.sim.SetPower(150);
    port.sim.SetForce(2);
    ScopedFlywheel flywheel(7);
    auto v3 = Open<TesvalInterfaceV3>(port);
    testing::internal::CaptureStderr();
    v3->GetForce();
    v3->GetPulse();
    Read(*v3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Force Reading: 2\nPulse Reading: 12\n60 12 150 2\n");
    v3.reset();

    auto brio = Open<TesvalBRIOInterface>(port);
    testing::internal::CaptureStderr();
    brio->GetPedal();
    brio->GetPulse();
    EXPECT_EQ(brio->GetId(), "R30E");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Pedal Reading 60\nPulse 12\nSending modelname\r\nmodelname response: R30E\n\n");
}

TEST(TesvalVariants, ServoQueries) {
    struct Case {
        const char* variant;
        std::string reply;
        bool off;
        size_t queries;
    };
    const Case cases[] = {
        {"V3", "no", true, 1}, {"V3", "off", true, 1}, {"V3", "on", false, 1}, {"V3", "", false, 10},
        {"BRIO", "no", false, 10}, {"BRIO", "off", true, 1}, {"BRIO", "on", false, 1},
        {"V11", "off", false, 0}, {"V10", "off", false, 0},
    };
    for (const auto& c : cases) {
        ergosim::Profile profile;
        profile.servo = c.reply;
        SimulatedPort port(profile);
        std::unique_ptr<TesvalInterface> iface;
        const std::string variant = c.variant;
        if (variant == "V3") iface = Open<TesvalInterfaceV3>(port);
        if (variant == "BRIO") iface = Open<TesvalBRIOInterface>(port);
        if (variant == "V11") iface = Open<TesvalInterfaceV11>(port);
        if (variant == "V10") iface = Open<TesvalInterfaceV10>(port);
        EXPECT_EQ(iface->IsServoOff(), c.off) << variant << " " << c.reply;
        EXPECT_EQ(port.sim.CountReceived("servo\r"), c.queries) << variant << " " << c.reply;
        EXPECT_EQ(port.sim.ReceivedBytes().size(), c.queries * 6) << variant << " " << c.reply;
    }
}

TEST(TesvalVariants, IdentityQueries) {
    // An answer must arrive whatever the machine's load: a simulator held back
    // past the usual read wait would look like a silent ergometer and be asked again.
    LinkTiming patient = FastLinkTiming();
    patient.readConstant = 500ms;
    SimulatedPort port(*ergosim::Profile::Named("v20"));
    auto brio = Open<TesvalBRIOInterface>(port, patient);
    EXPECT_EQ(brio->GetId(), "R30E");
    EXPECT_EQ(port.sim.ReceivedBytes(), "modelname\r");
    EXPECT_EQ(brio->GetVersion(), 20);
    brio.reset();

    port.sim.SetProfile(*ergosim::Profile::Named("silent"));
    brio = Open<TesvalBRIOInterface>(port);
    EXPECT_EQ(brio->GetId(), "");
    EXPECT_EQ(port.sim.ReceivedBytes(), "modelname\rmodelname\rmodelname\rmodelname\rmodelname\r");
    brio.reset();

    auto v11 = Open<TesvalInterfaceV11>(port);
    EXPECT_EQ(v11->GetId(), "");
    EXPECT_EQ(port.sim.ReceivedBytes(), "id\rid\rid\rid\rid\r");
    v11.reset();
    port.sim.SetProfile(*ergosim::Profile::Named("v12"));
    v11 = Open<TesvalInterfaceV11>(port, patient);
    EXPECT_EQ(v11->GetId(), "V12");
    EXPECT_EQ(port.sim.ReceivedBytes(), "id\r");
}

TEST(TesvalVariants, V10ReadsTaggedDecimalCommaValues) {
    SimulatedPort port(*ergosim::Profile::Named("v10"));
    ScopedFlywheel flywheel(10);
    auto v10 = Open<TesvalInterfaceV10>(port);
    const std::pair<const char*, int> pedal[] = {
        {"rpmres=59,6", 60}, {"rpmres=59,5", 59}, {"rpmres=59.6", 59}, {"rpmres=60,9", 61}, {"rpm", 61},
    };
    for (const auto& [reply, rpm] : pedal) {
        port.sim.ReplyTo("pedal", reply);
        EXPECT_EQ(v10->GetPedal(), rpm) << reply;
    }
    port.sim.SetPower(150);
    EXPECT_EQ(v10->GetPower(), 214);
    port.sim.ReplyTo("power", "pwrres=100,6");
    EXPECT_EQ(v10->GetPower(), 144);  // (100.6 + 0.5) * 1.42857, truncated
}

TEST(TesvalVariants, V10CombinedReadingNeedsEveryField) {
    SimulatedPort port(*ergosim::Profile::Named("v10"));
    ScopedFlywheel flywheel(10);
    port.sim.SetCadence(60);
    port.sim.SetHeartRate(12);
    port.sim.SetPower(150);
    port.sim.SetForce(3);
    // Every read here must see all four replies or none: a loaded machine that holds the
    // simulator back past a short read wait would make a missing field of a late one.
    LinkTiming patient = FastLinkTiming();
    patient.readConstant = 500ms;
    auto v10 = Open<TesvalInterfaceV10>(port, patient);
    EXPECT_EQ(Read(*v10), (Readings{60, 12, 214, 4}));
    EXPECT_EQ(port.sim.ReceivedBytes(), "pedal\rpulse\rpower\rforce\r");

    Silence(port, "force");
    port.sim.SetCadence(0);
    port.sim.SetPower(70);
    EXPECT_EQ(Read(*v10), std::nullopt);  // no force: nothing of it is a reading
    port.sim.ReplyTo("force", "frcres=0003\r\n");
    EXPECT_EQ(Read(*v10), (Readings{0, 12, 99, 4}));  // no zero rule

    port.sim.ReplyTo("pulse", "bpmres=1");  // no line end: the field reads "1pwr", no number
    EXPECT_EQ(Read(*v10), std::nullopt);
    port.sim.ReplyTo("pulse", "bpmres=0260\r\n");
    EXPECT_EQ(Read(*v10), std::nullopt);  // no heart beats that fast
    port.sim.ReplyTo("pulse", "bpmres=0012\r\n");
    port.sim.ReplyTo("power", "pwrres=-005\r\n");
    EXPECT_EQ(Read(*v10), std::nullopt);
    port.sim.ReplyTo("pedal", "rpmres=59,6\r\n");
    port.sim.ReplyTo("power", "pwrres=0070\r\n");
    EXPECT_EQ(Read(*v10), (Readings{60, 12, 99, 4}));
    port.sim.ReplyTo("force", "frcres=0003\r\nbpmres=0090\r\n");  // a late answer mixed in
    EXPECT_EQ(Read(*v10), std::nullopt);
}
