#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/CalibrationRun.h"
#include "service/TesvalFactory.h"
#include "service/TesvalInterface.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// An ergometer that floods only once asked for its listing: every read of the run came whole, the
// listing is dropped at the cap, and the run ends as unreadable, not as a listing without readings.
TEST(ServiceCalibrationRun, AListingDroppedAtTheCapEndsTheRunAsUnreadable) {
    ergosim::Profile profile = ProfileAnswering("V11");
    profile.calibration = {{0ms, "Hold 0 kp"}};
    SimulatedErgometers ports({{4, profile}});
    ServiceSettings::Instance().SetPort(4);
    ergosim::Simulator& sim = ports.At(4);
    bool listingAsked = false;
    ServiceTiming timing = FastServiceTiming();
    timing.readSilence = 30ms;
    timing.listingPause = 1ms;  // the one pause that is not nothing: the one between "env" and its listing
    timing.pause = [&](ServiceTiming::ms) {
        listingAsked = true;
        sim.SetNeverSilent(true);
    };
    ScopedServiceTiming installed(timing);
    const std::unique_ptr<TesvalInterface> ergometer = TesvalFactory::Instance().GetTesvalInterface().link;
    ASSERT_TRUE(ergometer);

    std::vector<std::string> lines;
    std::vector<int> steps;
    std::vector<std::pair<int, int>> beeps;
    CalibrationEvents events;
    events.showStep = [&](int step) { steps.push_back(step); };
    events.addLine = [&](const std::string& line) { lines.push_back(line); };
    events.beep = [&](int hertz, int milliseconds) { beeps.emplace_back(hertz, milliseconds); };
    events.passDone = [] {};
    std::map<std::string, std::string> positions;
    EXPECT_EQ(RunCalibration(*ergometer, events, positions), CalibrationEnd::Unreadable);
    EXPECT_TRUE(listingAsked);
    EXPECT_TRUE(sim.WaitForReceived("env\r", kWaitLimit));
    EXPECT_EQ(lines, std::vector<std::string>{"Hold 0 kp"});
    EXPECT_EQ(steps, std::vector<int>{2}) << "never FINISHED";
    EXPECT_EQ(beeps, (std::vector<std::pair<int, int>>{{1000, 100}, {2000, 200}}));
    EXPECT_TRUE(positions.empty());
}

}  // namespace
