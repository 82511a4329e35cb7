#include <gtest/gtest.h>

#include "device/ComPortConnection.h"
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
