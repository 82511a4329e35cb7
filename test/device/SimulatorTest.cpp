#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <optional>

#include "device/ComPortConnection.h"
#include "ergosim/Fault.h"
#include "ergosim/Script.h"
#include "support/SimulatedPort.h"

using namespace std::chrono_literals;

namespace {

// Sends one command line and returns the trimmed reply.
std::string Exchange(ComPortConnection& conn, const std::string& command) {
    conn.WriteText(command);
    return conn.ReadAll();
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
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
    port.sim.SetCadence(61);
    port.sim.SetHeartRate(121);

    EXPECT_EQ(Exchange(conn, "id\r"), "id\r\nV11\r\n>");
    EXPECT_EQ(Exchange(conn, "env cmdtype\r"), "env cmdtype\r\ncmdtype=2\r\n>");
    EXPECT_EQ(Exchange(conn, "env name=Bike 3\r"), "env name=Bike 3\r\n>");
    EXPECT_EQ(Exchange(conn, "env\r"), "env\r\ncmdtype=2\r\nname=Bike 3\r\n>");
    EXPECT_EQ(Exchange(conn, "power 120\r force 2.6\r"), "power 120\r\n> force 2.6\r\n>");
    EXPECT_EQ(Exchange(conn, "pedal\rpulse\rpower\rforce\r"),
              "pedal\r\n61\r\n>pulse\r\n121\r\n>power\r\n120\r\n>force\r\n3\r\n>");
    EXPECT_EQ(Exchange(conn, "servo off\rservo\r"), "servo off\r\n>servo\r\noff\r\n>");
    EXPECT_EQ(Exchange(conn, "AT\r\n"), "AT\r\n>");

    port.sim.SetProfile(*ergosim::Profile::Named("v10"));
    EXPECT_EQ(Exchange(conn, "pedal\rforce\r"), "rpmres=0061\r\nfrcres=0003");
    port.sim.SetProfile(*ergosim::Profile::Named("special"));
    EXPECT_EQ(Exchange(conn, "id\r"), "id");
    EXPECT_EQ(Exchange(conn, "AT\r\n"), "AT\r\nOK");  // the LF is echoed after the reply to the line it ends
}

TEST(ErgometerSimulator, AfterAPowerCycleItsShellAnswersOnlyOnceTheTerminalHasAnswered) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
    port.sim.PowerCycle();
    EXPECT_EQ(conn.ReadAll(), "[c");  // the read trims the ESC
    EXPECT_EQ(Exchange(conn, "env cmdtype\n\r"), "env cmdtype") << "no shell before the terminal answer";
    EXPECT_EQ(Exchange(conn, "\x1b[?1;\r\n"), "[?1;\r\n>");
    EXPECT_EQ(Exchange(conn, "env cmdtype\n\r"), "env cmdtype\n\r\ncmdtype=3\r\n>");
    EXPECT_EQ(Exchange(conn, "env cmdtype=0\r\nsave\r\nreboot\r\n"), "env cmdtype=0\r\n>\nsave\r\n>\nreboot");
    EXPECT_EQ(port.sim.Env("cmdtype"), "0");
    EXPECT_EQ(port.sim.Reboots(), 1);
}

TEST(ErgometerSimulator, CalibratesWithTimedLinesAndStoresThePotsUnlessItFails) {
    ergosim::Profile profile;
    profile.calibration = {{0ms, "Hold 0 kp"}, {0ms, "Hold 2 kp"}};
    SimulatedPort port(profile);
    ComPortConnection conn;
    ASSERT_TRUE(conn.OpenCom(port.name));
    ASSERT_TRUE(conn.SetUpCom(4800, 8, 1));
    EXPECT_EQ(Exchange(conn, "cal\r"), "Hold 0 kp\r\nHold 2 kp");
    EXPECT_EQ(port.sim.Env("pot2"), "401");

    SimulatedPort failing;
    auto withError = failing.sim.GetProfile();
    withError.calibration = {{0ms, "ERROR"}};
    failing.sim.SetProfile(withError);
    ComPortConnection other;
    ASSERT_TRUE(other.OpenCom(failing.name));
    EXPECT_EQ(Exchange(other, "cal\r"), "ERROR");
    EXPECT_EQ(failing.sim.Env("pot2"), "");
}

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

}  // namespace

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
    // however the reader's wake-ups happen to group the bytes.
    port.sim.SetBytePause(30ms);
    const auto asked = std::chrono::steady_clock::now();
    line.Write("id\r");
    const auto paced = line.Read(300ms);
    EXPECT_EQ(RawLine::Joined(paced), "V11\r\n");
    ASSERT_FALSE(paced.empty());
    EXPECT_GE(paced.back().at - asked, 4 * 30ms);
    port.sim.SetBytePause(0ms);

    // An endless stream of digits with no line end, unasked.
    port.sim.SetEndlessStream(500);
    const std::string stream = RawLine::Joined(line.Read(100ms, 40));
    EXPECT_EQ(stream.size(), 40u);
    EXPECT_EQ(stream.find_first_not_of("0123456789"), std::string::npos);
    port.sim.SetEndlessStream(0);
    line.Read(100ms);

    // Vanishing mid-reply: three bytes of "V11\r\n", then the line is gone.
    port.sim.VanishAfter(3);
    line.Write("id\r");
    EXPECT_EQ(RawLine::Joined(line.Read(500ms)), "V11");
    EXPECT_TRUE(line.HungUp());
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
