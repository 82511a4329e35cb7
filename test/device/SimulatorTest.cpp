#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Trim.h"
#include "device/ComPortConnection.h"
#include "ergosim/Fault.h"
#include "ergosim/Script.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// The program's side of the line without any of the program's code: raw bytes
// with their arrival times, so the fault modes can be seen exactly.
class RawLine {
public:
    explicit RawLine(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~RawLine() { ::close(fd_); }
    bool Ok() const { return fd_ >= 0; }
    void Write(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    struct Chunk {
        std::chrono::steady_clock::time_point at;
        std::string bytes;
    };
    // Reads until `quiet` passes without a byte, `limit` bytes came, or the line hung up.
    // The first byte may take up to `firstByte`: a loaded machine can hold the
    // simulator's thread back for longer than the quiet time.
    std::vector<Chunk> Read(std::chrono::milliseconds quiet, size_t limit = 4096,
                            std::chrono::milliseconds firstByte = std::chrono::seconds(3)) {
        std::vector<Chunk> chunks;
        size_t total = 0;
        hungUp_ = false;
        while (total < limit) {
            pollfd p{fd_, POLLIN, 0};
            const auto wait = chunks.empty() ? std::max(quiet, firstByte) : quiet;
            if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, limit - total));
            if (n <= 0) {
                hungUp_ = n == 0 || errno == EIO;
                if (hungUp_) break;
                continue;
            }
            chunks.push_back({std::chrono::steady_clock::now(), std::string(buffer, size_t(n))});
            total += size_t(n);
        }
        return chunks;
    }
    bool HungUp() const { return hungUp_; }

    static std::string Joined(const std::vector<Chunk>& chunks) {
        std::string all;
        for (const auto& c : chunks) all += c.bytes;
        return all;
    }

private:
    int fd_;
    bool hungUp_ = false;
};


// Reads until the received bytes, trimmed as the program trims a reply, are the
// expected ones, or until the wait limit passes. Reading only to the first silence
// is not enough: a loaded machine can hold the simulator's thread back between the
// lines of one reply. Bytes that follow at once are kept, so a reply longer than
// expected still shows.
std::string ReadExpecting(RawLine& line, const std::string& expected) {
    std::string received;
    const auto giveUp = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::string(Trim(received, Blanks::SpaceAndControls)) != expected &&
           std::chrono::steady_clock::now() < giveUp)
        received += RawLine::Joined(line.Read(20ms, 4096, 100ms));
    received += RawLine::Joined(line.Read(20ms, 4096, 20ms));
    return std::string(Trim(received, Blanks::SpaceAndControls));
}

std::string ExchangeExpecting(RawLine& line, const std::string& command, const std::string& expected) {
    line.Write(command);
    return ReadExpecting(line, expected);
}

// Each command line in turn, each with the reply it must bring.
void ExpectReplies(RawLine& line, std::initializer_list<std::pair<std::string, std::string>> exchanges) {
    for (const auto& [command, reply] : exchanges) EXPECT_EQ(ExchangeExpecting(line, command, reply), reply) << command;
}

}  // namespace

TEST(ErgometerSimulator, ScriptsHoldEachStepFromItsTimeOn) {
    const auto script = ergosim::ParseScript("70,90@10,120@20");
    ASSERT_TRUE(script);
    const std::pair<std::chrono::milliseconds, int> cases[] = {{0ms, 70}, {9999ms, 70}, {10s, 90}, {25s, 120}};
    for (const auto& [at, value] : cases) EXPECT_EQ(ergosim::ValueAt(*script, at), value);
    EXPECT_EQ(ergosim::ValueAt(*ergosim::ParseScript("60"), 1h), 60);
    EXPECT_EQ(ergosim::ValueAt({}, 0ms), 0);
    for (const char* bad : {"", "a", "70,", "70@x", "70@-1", "7 0"}) EXPECT_FALSE(ergosim::ParseScript(bad)) << bad;
}

TEST(ErgometerSimulator, AnswersAsItsProfileSays) {
    ergosim::Profile profile;
    profile.echo = true;
    profile.prompt = ">";
    profile.cmdtype = "2";
    SimulatedPort port(profile);
    RawLine line(port.sim.SlavePath());
    ASSERT_TRUE(line.Ok());
    port.sim.SetCadence(61);
    port.sim.SetHeartRate(121);

    ExpectReplies(line, {
        {"id\r", "id\r\nV11\r\n>"},
        {"env cmdtype\r", "env cmdtype\r\ncmdtype=2\r\n>"},
        {"env name=Bike 3\r", "env name=Bike 3\r\n>"},
        {"env\r", "env\r\ncmdtype=2\r\nname=Bike 3\r\n>"},
        {"power 120\r force 2.6\r", "power 120\r\n> force 2.6\r\n>"},
        {"pedal\rpulse\rpower\rforce\r", "pedal\r\n61\r\n>pulse\r\n121\r\n>power\r\n120\r\n>force\r\n3\r\n>"},
        {"servo off\rservo\r", "servo off\r\n>servo\r\noff\r\n>"},
        {"AT\r\n", "AT\r\n>"},
    });
    port.sim.SetProfile(*ergosim::Profile::Named("v10"));
    ExpectReplies(line, {{"pedal\rforce\r", "rpmres=0061\r\nfrcres=0003"}});
    port.sim.SetProfile(*ergosim::Profile::Named("special"));
    // The LF is echoed after the reply to the line it ends.
    ExpectReplies(line, {{"id\r", "id"}, {"AT\r\n", "AT\r\nOK"}});
}

TEST(ErgometerSimulator, AServoHeldOffStaysOffAndItsBrakeIgnoresTheWorkload) {
    ergosim::Profile profile;
    profile.servo = ergosim::kServoHeldOff;
    SimulatedPort port(profile);
    RawLine line(port.sim.SlavePath());
    ASSERT_TRUE(line.Ok());
    port.sim.SetPower(90);
    ExpectReplies(line, {{"servo on\rservo\r", "off"}, {"power 200\rforce 7\rpower\r", "90"}});
}

TEST(ErgometerSimulator, AfterAPowerCycleItsShellAnswersOnlyOnceTheTerminalHasAnswered) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    RawLine line(port.sim.SlavePath());
    ASSERT_TRUE(line.Ok());
    port.sim.PowerCycle();
    EXPECT_EQ(ReadExpecting(line, "[c"), "[c");  // the trim takes the ESC
    ExpectReplies(line, {
                            {"env cmdtype\n\r", "env cmdtype"},  // no shell before the terminal answer
                            {"\x1b[?1;\r\n", "[?1;\r\n>"},
                            {"env cmdtype\n\r", "env cmdtype\n\r\ncmdtype=3\r\n>"},
                            {"env cmdtype=0\r\nsave\r\nreboot\r\n", "env cmdtype=0\r\n>\nsave\r\n>\nreboot"},
                        });
    // The echo of "reboot" may reach the line before the simulator has taken the line in.
    EXPECT_TRUE(WaitUntil([&] { return port.sim.Reboots() == 1; }));
    EXPECT_EQ(port.sim.Env("cmdtype"), "0");
    EXPECT_EQ(port.sim.Reboots(), 1);
}

TEST(ErgometerSimulator, CalibratesWithTimedLinesAndStoresThePotsUnlessItFails) {
    ergosim::Profile profile;
    profile.calibration = {{0ms, "Hold 0 kp"}, {0ms, "Hold 2 kp"}};
    SimulatedPort port(profile);
    RawLine line(port.sim.SlavePath());
    ASSERT_TRUE(line.Ok());
    EXPECT_EQ(ExchangeExpecting(line, "cal\r", "Hold 0 kp\r\nHold 2 kp"), "Hold 0 kp\r\nHold 2 kp");
    EXPECT_EQ(port.sim.Env("pot2"), "401");

    SimulatedPort failing;
    auto withError = failing.sim.GetProfile();
    withError.calibration = {{0ms, "ERROR"}};
    failing.sim.SetProfile(withError);
    RawLine other(failing.sim.SlavePath());
    ASSERT_TRUE(other.Ok());
    EXPECT_EQ(ExchangeExpecting(other, "cal\r", "ERROR"), "ERROR");
    EXPECT_EQ(failing.sim.Env("pot2"), "");
}


TEST(ErgometerSimulator, FaultModesSpoilTheLineAsAsked) {
    SimulatedPort port;
    RawLine line(port.sim.SlavePath());
    ASSERT_TRUE(line.Ok());

    // Random replies: 1 to 64 bytes a command, flow-control bytes only when asked for.
    for (const bool flowControl : {false, true}) {
        port.sim.SetRandomReplies(true, flowControl, 7);
        std::string all;
        for (int i = 0; i < 40; ++i) {
            line.Write("pedal\r");
            const std::string reply = RawLine::Joined(line.Read(50ms, 64));
            EXPECT_GE(reply.size(), 1u);
            EXPECT_LE(reply.size(), 64u);
            all += reply;
        }
        const bool sawFlowControl = all.find('\x11') != std::string::npos || all.find('\x13') != std::string::npos;
        EXPECT_EQ(sawFlowControl, flowControl);
    }
    port.sim.SetRandomReplies(false);

    // A pause between the bytes of a reply.
    // Delays only lengthen the reply, so its last byte bounds the pauses from below
    // however the reader's wake-ups happen to group the bytes; the read waits
    // for all five, as a loaded machine can stretch any pause.
    port.sim.SetBytePause(30ms);
    const auto asked = std::chrono::steady_clock::now();
    line.Write("id\r");
    const auto paced = line.Read(kWaitLimit, 5);
    EXPECT_EQ(RawLine::Joined(paced), "V11\r\n");
    ASSERT_FALSE(paced.empty());
    EXPECT_GE(paced.back().at - asked, 4 * 30ms);
    port.sim.SetBytePause(0ms);

    // An endless stream of digits with no line end, unasked. A loaded machine
    // can hold the simulator back between two digits for longer than any quiet
    // time, so the read waits for the count, not for a silence.
    port.sim.SetEndlessStream(500);
    const std::string stream = RawLine::Joined(line.Read(kWaitLimit, 40));
    EXPECT_EQ(stream.size(), 40u);
    EXPECT_EQ(stream.find_first_not_of("0123456789"), std::string::npos);
    port.sim.SetEndlessStream(0);

    // Vanishing mid-reply: three bytes of "V11\r\n", then the line is gone.
    // A line of its own: a digit of the stream may still be on its way.
    SimulatedPort vanishing;
    RawLine gone(vanishing.sim.SlavePath());
    ASSERT_TRUE(gone.Ok());
    vanishing.sim.VanishAfter(3);
    gone.Write("id\r");
    EXPECT_EQ(RawLine::Joined(gone.Read(kWaitLimit)), "V11");
    EXPECT_TRUE(gone.HungUp());
}

namespace {

struct SprintPacket {
    int kind;
    std::uint32_t value;
    bool operator==(const SprintPacket&) const = default;
};

// The packets of a clean stream (every byte a packet's).
std::vector<SprintPacket> Packets(const std::string& bytes) {
    std::vector<SprintPacket> packets;
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        std::uint32_t value = 0;
        for (size_t i = 1; i < 8; ++i) value = value * 16 + static_cast<unsigned char>(bytes[at + i]);
        packets.push_back({static_cast<unsigned char>(bytes[at]), value});
    }
    return packets;
}

}  // namespace

TEST(ErgometerSimulator, SprintStreamPacesPulsesAndBeatsOnItsWrappingClock) {
    using ergosim::SprintStream;
    const auto t0 = SprintStream::Clock::now();
    ergosim::SprintOptions options;
    options.clockStart = (1u << 28) - 8000;
    options.magnets = 2;
    SprintStream stream(options, t0);
    // 130 rpm: 4.8384e7 / (52 x 2 x 130) = 3578.698 ticks, the fraction carried; 150 bpm: 23040 ticks.
    const auto rpm = [&](SprintStream::Clock::time_point at) { return at < t0 + 500ms ? 130 : 0; };
    const auto bpm = [](SprintStream::Clock::time_point) { return 150; };
    const std::string bytes = stream.Due(t0 + 1s, rpm, bpm);
    std::vector<SprintPacket> expected;
    const auto stamp = [&](std::uint32_t ticks) { return (options.clockStart + ticks) % (1u << 28); };
    for (const std::uint32_t ticks : {3578u, 7157u, 10736u, 14314u, 17893u, 21472u, 23040u, 25050u, 28629u})
        expected.push_back({ticks == 23040 ? 0xE0 : 0x80, stamp(ticks)});
    // Pulses stop at 0 rpm (after 28800 ticks); beats go on.
    expected.push_back({0xE0, stamp(46080)});
    EXPECT_EQ(Packets(bytes), expected);
    EXPECT_EQ(stream.Due(t0 + 1s, rpm, bpm), "") << "nothing twice";
}

TEST(ErgometerSimulator, SprintStreamAnswersEachCarriageReturnWithAStartEventAndHasItsFaults) {
    using ergosim::SprintStream;
    const auto t0 = SprintStream::Clock::now();
    ergosim::SprintOptions options;
    options.startDelay = 100ms;
    SprintStream stream(options, t0);
    const auto none = [](SprintStream::Clock::time_point) { return 0; };
    const auto fast = [](SprintStream::Clock::time_point) { return 240; };

    stream.OnReceived("x\ry\r", t0 + 500ms);
    EXPECT_EQ(stream.Due(t0 + 599ms, none, none), "");
    EXPECT_EQ(Packets(stream.Due(t0 + 600ms, none, none)),
              (std::vector<SprintPacket>{{0xC0, 34560}, {0xC0, 34560}}));
    EXPECT_EQ(stream.EventStamps(), (std::vector<std::uint32_t>{34560, 34560}));

    stream.BreakNextPacket();
    std::string broken = stream.Due(t0 + 1s, fast, none);
    ASSERT_GE(broken.size(), 16u);
    EXPECT_GT(static_cast<unsigned char>(broken[4]), 15) << "a value byte above 15";
    EXPECT_EQ(Packets(broken.substr(8)).front().kind, 0x80) << "only one packet broken";

    // Silent as a dead line: nothing goes out, and a CR sent in drops no load.
    stream.SetSilent(true);
    stream.OnReceived("\r", t0 + 1950ms);
    EXPECT_EQ(stream.Due(t0 + 2s, fast, fast), "");
    stream.SetSilent(false);
    EXPECT_EQ(stream.Due(t0 + 3s, none, none), "") << "no start event for the CR sent into the silence";
    EXPECT_EQ(stream.EventStamps().size(), 2u);

    stream.SetNoise(1.0, 7);
    const std::string noisy = stream.Due(t0 + 12s, fast, none);
    ASSERT_EQ(noisy.size() % 9, 0u) << "one noise byte before each packet";
    for (size_t at = 0; at < noisy.size(); at += 9) {
        EXPECT_NE(noisy[at], 17);
        EXPECT_NE(noisy[at], 19);
        EXPECT_EQ(static_cast<unsigned char>(noisy[at + 1]), 0x80);
    }
}

TEST(ErgometerSimulator, TheSprintErgometerStreamsAndHearsOnlyCarriageReturns) {
    SimulatedPort port(*ergosim::Profile::Named("sprint"));
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(9600, 8, 1));
    ASSERT_TRUE(conn.WriteBytes("id\r"));
    // No echo, no reply: the first byte to come is the start event's packet.
    std::string packet;
    for (int reads = 0; packet.size() < 8 && reads < 200; ++reads) {
        const unsigned char byte = conn.ReadChar();
        ASSERT_FALSE(conn.LastCallFailed());
        if (!packet.empty() || byte == 0xC0) packet += static_cast<char>(byte);
    }
    ASSERT_EQ(port.sim.Sprint()->EventStamps().size(), 1u);
    EXPECT_EQ(Packets(packet), (std::vector<SprintPacket>{{0xC0, port.sim.Sprint()->EventStamps().front()}}));

    port.sim.Sprint()->DropLoadByHand();
    EXPECT_TRUE(WaitUntil([&] { return port.sim.Sprint()->EventStamps().size() == 2; }));
    EXPECT_EQ(port.sim.ReceivedBytes(), "id\r");
}

TEST(ErgometerSimulator, AFaultSwitchedOnAndOffAgainAndItsCommandLinePlan) {
    SimulatedPort port;
    port.sim.SetCadence(60);
    RawLine line(port.sim.SlavePath());
    ASSERT_TRUE(line.Ok());
    ergosim::SwitchFault(port.sim, ergosim::Fault::Silent, true);
    line.Write("pedal\r");
    EXPECT_TRUE(line.Read(200ms).empty());  // it hears and says nothing
    ergosim::SwitchFault(port.sim, ergosim::Fault::Silent, false);
    line.Write("pedal\r");
    EXPECT_EQ(RawLine::Joined(line.Read(300ms)), "60\r\n");

    struct Case {
        const char* text;
        bool valid;
        ergosim::Fault fault;
        int from;
        std::optional<int> until;
    };
    const Case cases[] = {
        {"silent@60-90", true, ergosim::Fault::Silent, 60, 90},
        {"disconnect@5", true, ergosim::Fault::Disconnect, 5, std::nullopt},
        {"endless@0-1", true, ergosim::Fault::Endless, 0, 1},
        {"random@12", true, ergosim::Fault::Random, 12, std::nullopt},
        {"disconnect@5-9", false, {}, 0, {}},  // a hang-up does not end
        {"silent@9-9", false, {}, 0, {}},
        {"silent@-1", false, {}, 0, {}},
        {"noisy@3", false, {}, 0, {}},
        {"silent", false, {}, 0, {}},
        {"silent@3-", false, {}, 0, {}},
    };
    for (const Case& c : cases) {
        const auto plan = ergosim::ParseFaultPlan(c.text);
        ASSERT_EQ(plan.has_value(), c.valid) << c.text;
        if (!plan) continue;
        EXPECT_EQ(plan->fault, c.fault) << c.text;
        EXPECT_EQ(plan->from, c.from) << c.text;
        EXPECT_EQ(plan->until, c.until) << c.text;
    }
}
