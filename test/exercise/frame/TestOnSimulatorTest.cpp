#include <gtest/gtest.h>

#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "exercise/frame/Test.h"
#include "support/OpenEndedTest.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

}  // namespace

TEST(TestOnSimulator, TheEndSetsFiftyWatts) {
    SimulatedPort port;
    ScopedFlywheel flywheel{7};
    OpenEndedTest test(port.name, 60, false);
    ASSERT_TRUE(test.Start());
    EXPECT_TRUE(port.sim.WaitForReceived("rpmref 60\r", 10s));
    test.Tick();
    test.StopByUser();
    EXPECT_EQ(test.Tick().Msg.Code, TestMessageCode::TestFailed);
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s));
}

TEST(TestOnSimulator, TheFirstSamplesOfANewConnectionHoldTheErgometersHeartRate) {
    SimulatedPort port;
    port.sim.SetHeartRate(120);
    port.sim.SetCadence(60);
    OpenEndedTest test(port.name, 60, false);
    ASSERT_TRUE(test.Start());  // a connection of its own, opened now
    // Ticks as a window delivers them; those before the first reading count nothing.
    ASSERT_TRUE(WaitUntil([&] {
        if (test.ReadyForTick()) test.Tick();
        return test.GetSamples().size() >= 4;
    }));
    for (const TestParams::TestData& sample : test.GetSamples()) {
        EXPECT_EQ(sample.HeartRate, 120) << sample.Second;
        EXPECT_EQ(sample.Rpm, 60) << sample.Second;
    }
}

TEST(TestOnSimulator, ErgometerStillInSpecialModeAfterTheResetFailsTheStart) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    SimulatedPort port(*ergosim::Profile::Named("special"), "COM12");
    RecordingPrompts prompts;
    prompts.ScriptOkCancel({true});
    size_t atBeforeReset = 0;
    prompts.onCommandModeReset = [&](int) { atBeforeReset = port.sim.CountReceived("AT\r\n"); };

    OpenEndedTest test(port.name, 60, false);
    EXPECT_THROW(test.Start(), ::Test::EConnectFailed);
    EXPECT_EQ(prompts.ResetPorts(), std::vector<int>{12});
    EXPECT_EQ(atBeforeReset, 1u);
    EXPECT_EQ(port.sim.CountReceived("AT\r\n"), 2u) << "the factory is asked again after the reset";
    EXPECT_EQ(port.sim.CountReceived("pedal"), 0u);
}

TEST(TestOnSimulator, LiveReadingsReturnAtOnceWhileNoErgometerAnswers) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    auto test = std::make_unique<OpenEndedTest>(port.name, 60, false);
    // That no call waits for a search is shown with a search held open in
    // TestEngineTest; a stopwatch here would only measure the machine's load.
    const bool searchedOn = WaitUntil(
        [&] {
            int hr = -1, rpm = -1;
            test->ReturnHrRpm(test->IsConnected(), hr, rpm);
            EXPECT_EQ(hr, 0);
            EXPECT_FALSE(test->IsConnected());
            return port.sim.CountReceived("id\r") >= 6;
        },
        kWaitLimit, 10ms);
    EXPECT_TRUE(searchedOn) << "the searches went on, one after another";
    test.reset();
}
