/*
 * Drives a manual ride on top of the Test frame. SetWorkload checks and adjusts a set value before
 * it goes to the ergometer, and StepSecond adds the current sample to the totals. The ride has no
 * stages, so the workload changes only through SetWorkload.
 */
#include "exercise/manual/ManualTest.h"

#include "exercise/frame/InterfaceVersion.h"

ManualTest::ManualTest(const std::string& portName, int rpmRef, int female, int age, bool cooldown, int modeIndex,
                       float weightKg, BikeSource bikes)
    : Test(portName, rpmRef, cooldown, std::move(bikes)),
      female_(female),
      age_(age),
      mode_(modeIndex),
      weight_(weightKg) {}

bool ManualTest::BeginProtocol() {
    inCooldown_ = false;
    return true;
}

bool ManualTest::SetWorkload(int value) {
    Bike* bike = GetBike();
    if (!bike) return false;
    const bool version3 = IsVersion3Link(bike);
    // Tested before ModeOfIndex, which would turn an unknown index into watts; such an index sends
    // nothing and still returns true.
    if (mode_ < 0 || mode_ >= kManualModeCount) return true;
    const ManualMode mode = ModeOfIndex(mode_);
    if (version3 && IsRefusedOnVersion3(mode)) return false;
    int sent = value;
    if (mode == ManualMode::PowerW || mode == ManualMode::PowerKpm) {
        const auto outcome =
            leastPower_.Apply(value, mode == ManualMode::PowerW ? kLeastWatts : kLeastKpm, version3);
        // The rule may replace the value, so `sent` and not `value` goes to the ergometer.
        sent = outcome.sent;
        if (outcome.tell) {
            BeepPowerRaised();
            PushMessage(TestMessageCode::PowerRaisedToMinimum, 0);
        }
    }
    SendManualSetValue(*bike, mode, sent, weight_);
    return true;
}

bool ManualTest::StepSecond() {
    // One of 60 shares: 60 rpm adds 6 m each second.
    AddRideShare(Distance, KCal, building_.Rpm, building_.Power, 60);
    const int t = building_.Second;
    // Second 0 is a multiple of 60 as well, but no minute has been ridden yet.
    if (t > 0 && t % 60 == 0) PushMessage(TestMessageCode::MinuteHeartRate, MeanHeartRateOrZero());
    // False keeps the ride going.
    return false;
}

TestParams::Message ManualTest::GetFinalStatus() { return {TestMessageCode::TestPassed, 0}; }
