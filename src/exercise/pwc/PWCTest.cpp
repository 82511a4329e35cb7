/*
 * Advances the test second by second: at each full stage it takes the mean heart rate, then ends
 * the test, raises the workload or holds it. The heart rates and workloads of the last two stages
 * are kept side by side, as PwcValue needs them to interpolate.
 */
#include "exercise/pwc/PWCTest.h"

#include "exercise/frame/InterfaceVersion.h"

PWCTest::PWCTest(const std::string& portName, int rpmRef, bool cooldown, BikeSource bikes)
    : Test(portName, rpmRef, cooldown, std::move(bikes)) {}

bool PWCTest::StepSecond() {
    const int t = building_.Second;
    if (t == 1) {
        // Gives the first stage a starting heart rate and workload as its predecessor.
        lastStageHr_ = building_.HeartRate;
        lastStageWorkload_ = workload_;
    }
    if (t % kStageSeconds == 0) {
        const std::optional<int> stageHr = GetMeanHeartRate();
        if (!stageHr) {
            // Without a heart rate nothing says the person can take more: the
            // load stays, and the stage is no point of the PWC line.
            PushMessage(TestMessageCode::WorkloadHeldWithoutHeartRate, workload_);
        } else {
            ++stagesWithHeartRate_;
            prevStageHr_ = lastStageHr_;
            lastStageHr_ = *stageHr;
            if (lastStageHr_ >= hrLimit_) {
                // The first stage with a heart rate has no earlier one to interpolate from.
                PushMessage(stagesWithHeartRate_ > 1 ? TestMessageCode::CooldownFinished
                                                     : TestMessageCode::TestFailed,
                            0);
                // Returns before the workloads shift, so they still belong to the two heart rates.
                // From 50 W in steps of 25 W, reaching the target in stage 2 leaves 50 and 75.
                return true;
            }
            prevStageWorkload_ = lastStageWorkload_;
            workload_ += increaseWatt_;
            lastStageWorkload_ = workload_;
            SetWorkload(workload_);
        }
    }
    if (t % 60 == 0) PushMessage(TestMessageCode::MinuteHeartRate, MeanHeartRateOrZero());
    return false;
}

bool PWCTest::SetWorkload(int watts) {
    const auto outcome =
        leastPower_.Apply(watts, static_cast<int>(kVersion3LeastWatts), IsVersion3Link(GetBike()));
    if (outcome.tell) {
        BeepPowerRaised();
        PushMessage(TestMessageCode::PowerRaisedToMinimum, 0);
    }
    // Without a bike nothing is sent. The bike gets the adjusted power, while workload_ keeps the
    // planned one.
    if (Bike* bike = GetBike()) bike->SetPower(static_cast<unsigned>(outcome.sent));
    return true;
}

TestParams::Message PWCTest::GetFinalStatus() {
    if (stoppedByUser_) return {TestMessageCode::TestFailed, 0};
    return {TestMessageCode::None, 0};
}

std::optional<float> PwcValue(int hrLimit, int prevStageHr, int lastStageHr, int increaseWatt,
                              int prevStageWorkload) {
    // Equal heart rates would divide by zero.
    if (lastStageHr == prevStageHr) return std::nullopt;
    // With target 150, heart rates 140 and 160, an increase of 50 W and 100 W before it, the share
    // is 0.5 and the result 125 W.
    const double share = static_cast<double>(hrLimit - prevStageHr) / (lastStageHr - prevStageHr);
    return static_cast<float>(share * increaseWatt + prevStageWorkload);
}
