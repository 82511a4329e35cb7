#include <gtest/gtest.h>

#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "exercise/frame/Test.h"
#include "support/OpenEndedTest.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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
    auto slowest = Clock::duration::zero();
    const auto start = Clock::now();
    while (Clock::now() - start < 1500ms) {
        int hr = -1, rpm = -1;
        const auto before = Clock::now();
        test->ReturnHrRpm(test->IsConnected(), hr, rpm);
        slowest = std::max(slowest, Clock::now() - before);
        EXPECT_EQ(hr, 0);
        EXPECT_FALSE(test->IsConnected());
        std::this_thread::sleep_for(10ms);
    }
    // A detection on a silent port takes about half a second here; a call that
    // waited for one would take that long. The margin is for a loaded machine.
    EXPECT_LT(slowest, 200ms);
    EXPECT_GE(port.sim.CountReceived("id\r"), 6u) << "the searches went on, one after another";
    test.reset();
}
