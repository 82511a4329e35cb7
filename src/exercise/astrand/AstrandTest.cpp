/*
 * Runs the protocol of the Astrand cycle test second by second. StepSecond first lets the
 * automatic control read the past samples and propose a workload, then compares the heart rate
 * with that of a minute before and either accepts the test or lengthens it by 60 seconds. Accept
 * ends the test or begins the cooldown, and GetFinalStatus judges the reference heart rate against
 * the band for the workload. The workload lock, the reference and the check are all counted from
 * duration_, so whatever changes it moves them together.
 */
#include "exercise/astrand/AstrandTest.h"

#include <cstdlib>

#include "exercise/frame/StageHeartRate.h"

#include "device/TesvalInterface.h"

namespace {

struct Band {
    int low, high;
};

// One entry per workload step from 300 up, nine for each sex: men to 1500 by 150, women to 900 by
// 75. A new step or maximum needs tables of matching length.
constexpr Band kMenBands[] = {{118, 140}, {118, 160}, {118, 170}, {118, 170}, {118, 170},
                              {120, 170}, {120, 170}, {124, 170}, {130, 170}};
constexpr Band kWomenBands[] = {{118, 148}, {118, 158}, {118, 170}, {118, 170}, {120, 170},
                                {120, 170}, {120, 170}, {120, 170}, {128, 170}};

}  // namespace

AstrandTest::AstrandTest(const std::string& portName, int rpmRef, int women, int age, bool automatic, bool cooldown,
                         BikeSource bikes)
    : Test(portName, rpmRef, cooldown, std::move(bikes)), women_(women), age_(age), automatic_(automatic) {}

bool AstrandTest::SetWorkload(int kpm) {
    // Signed arithmetic keeps a duration under 180 from wrapping round. With 360 seconds a change
    // is still taken at second 180 and refused at 181.
    if (static_cast<long long>(building_.Second) > static_cast<long long>(duration_) - 180) return false;
    if (kpm < kMinimumWorkload || kpm > MaximumWorkload() || kpm % WorkloadStep() != 0) return false;
    workload_ = kpm;
    if (Bike* bike = GetBike()) bike->SetPowerKpm(static_cast<unsigned>(kpm));
    return true;
}

void AstrandTest::GetTargetHrBand(int& low, int& high, int women, int workload) {
    const int maximum = women ? 900 : 1500;
    const int step = women ? 75 : 150;
    Band band;
    if (workload < kMinimumWorkload)
        band = women ? Band{118, 148} : Band{118, 140};
    else if (workload > maximum)
        band = women ? Band{128, 170} : Band{130, 170};
    else if (workload % step != 0)
        band = {120, 170};
    else {
        // Picked apart from the indexing: GCC 12's bounds sanitizer miscompiles
        // a subscript on a conditional between two arrays.
        const Band* table = women ? kWomenBands : kMenBands;
        // A man at 600 gives (600 - 300) / 150 = 2, the third band, 118 to 170. The tests above
        // keep the index within 0 to 8.
        band = table[(workload - kMinimumWorkload) / step];
    }
    low = band.low;
    high = band.high;
}

bool AstrandTest::LimitIncrease(int& increase) const {
    // A man at 1350 offered 300 gets 150 and false; at 1500 the increase becomes 0, which Propose
    // reports as the maximum reached.
    if (workload_ + increase <= MaximumWorkload()) return true;
    increase = MaximumWorkload() - workload_;
    return false;
}

bool AstrandTest::BeginProtocol() {
    // workload_ already holds this value, so the call matters for the power it sends to the bike.
    SetWorkload(workload_);
    cooldownRunning_ = false;
    bandLow_ = 0;
    bandHigh_ = 0;
    controlEnded_ = false;
    return true;
}

AstrandTest::Thresholds AstrandTest::ThresholdsForAge() const {
    if (age_ > 55) return {90, 95, 100, 105, 110};
    return {100, 105, 110, 115, 120};
}

bool AstrandTest::StepSecond() {
    const unsigned t = static_cast<unsigned>(building_.Second);

    if (decisions_.AutomaticAstrand() && !controlEnded_) RunAutomaticControl(t);

    if (cooldownRunning_) {
        if (t >= duration_ + 60) {
            PushMessage(TestMessageCode::CooldownFinished, 0);
            return true;
        }
        return false;
    }

    // 0 stands for none in the reference and the five-second list: a heart
    // rate is never 0, and a missing one is never steady.
    const int mean = MeanHeartRateOrZero();
    const auto steady = [this](int a, int b) {
        return a > 0 && b > 0 && std::abs(a - b) <= steadyStateTolerance_;
    };
    // Read after the control: an extension at 180 moves this second's lock too.
    const long long d = duration_;
    if (t == d - 60) {
        referenceHr_ = mean;
    } else if (t < d - 60) {
        if (t == d - 180) PushMessage(TestMessageCode::WorkloadLocked, 0);
    } else if (t % 5 == 0) {
        fiveSecondMeans_.push_back(mean);
        ++meanCount_;
        if (extended_ && fiveSecondMeans_.size() > 12) {
            // Means are stored every 5 seconds, so the 13th from the end is 60 seconds old. With
            // the nominal length the list starts at 305, and the first comparison, at 365, is with
            // that entry.
            const int earlier = fiveSecondMeans_[fiveSecondMeans_.size() - 13];
            if (steady(mean, earlier)) {
                referenceHr_ = mean;
                return Accept(t, mean, true);
            }
        }
    }

    if (t == duration_) {
        const bool accepted = steady(referenceHr_, mean);
        // Without a heart rate on either side nothing says whether it is steady: the test goes on.
        if (!accepted && (referenceHr_ == 0 || mean == 0)) PushMessage(TestMessageCode::HeartRateMissing, 0);
        // Replaced only after the comparison. If the test goes on, the next check compares with
        // this mean; if it is accepted, GetFinalStatus judges it.
        referenceHr_ = mean;
        if (accepted) return Accept(t, mean, false);
        duration_ += 60;
        extended_ = true;
        PushMessage(TestMessageCode::HeartRateNotSteady, referenceHr_);
    }

    if (t % 60 == 0 && t > 0) PushMessage(TestMessageCode::MinuteHeartRate, mean);
    return false;
}

bool AstrandTest::Accept(unsigned t, int mean, bool fromFiveSecondCheck) {
    if (!decisions_.Cooldown()) return true;
    cooldownRunning_ = true;
    if (Bike* bike = GetBike()) {
        TesvalInterface* link = bike->GetInterface();
        if (link && link->GetVersion() == 3)
            bike->SetPower(15);
        else
            bike->SetPowerKpm(0);
    }
    // Fixed at acceptance; GetFinalStatus does not work the band out again while the cooldown
    // runs.
    GetTargetHrBand(bandLow_, bandHigh_, women_, workload_);
    PushMessage(TestMessageCode::MinuteHeartRate, mean);
    PushMessage(TestMessageCode::CooldownStarted, referenceHr_);
    // The cooldown is timed from duration_, so an early acceptance has to move it: accepted at 365
    // of 420, it finishes at 425 and not at 480.
    if (fromFiveSecondCheck) duration_ = t;
    return false;
}

std::optional<int> AstrandTest::ControlHeartRate(unsigned decisionSecond) const {
    std::vector<int> rates;
    // For the decision at 60 these are samples 55 to 59. The lookup relies on each sample's index
    // being its second.
    for (unsigned s = decisionSecond - kControlSeconds; s < decisionSecond; ++s)
        if (s < samples_.size()) rates.push_back(samples_[s].HeartRate);
    return MeanOfReadHeartRates(rates, kLeastControlSeconds);
}

void AstrandTest::RunAutomaticControl(unsigned t) {
    if (t == 1) {
        PushMessage(TestMessageCode::AutoControlStarts, 0);
        controlActed_ = true;
        return;
    }
    const bool decisionSecond = t == 60 || t == 120 || t == 180;
    // A decision second acts once: if it is stepped again, the flag makes the call return and is
    // cleared.
    if (!decisionSecond || controlActed_) {
        controlActed_ = false;
        return;
    }
    controlActed_ = true;
    const Thresholds th = ThresholdsForAge();
    const size_t minute = t / 60 - 1;
    const std::optional<int> h = ControlHeartRate(t);
    minuteHr_[minute] = h;
    // Without this minute's heart rate, or the one before it to form the
    // rise, nothing is proposed: a reading never taken must not raise the load.
    const bool hasBefore = minute > 0 && minuteHr_[minute - 1].has_value();
    const int before = hasBefore ? *minuteHr_[minute - 1] : 0;
    // At age 40 the limits run from 100 to 120: a heart rate of 98 proposes 300, 103 proposes 150,
    // 110 keeps the workload and 120 ends the control.
    if (t == 60) {
        if (!h)
            PushMessage(TestMessageCode::AutoKeepWorkload, 0);
        else if (*h < th.t1)
            Propose(300);
        else if (*h <= th.t2)
            Propose(150);
        else if (*h < th.t5)
            PushMessage(TestMessageCode::AutoKeepWorkload, 0);
        else
            EndControl();
    } else if (t == 120) {
        if (!h || !hasBefore) {
            PushMessage(TestMessageCode::AutoKeepWorkload, 0);
            return;
        }
        const int rise = *h - before;
        // At age 40, 104 a minute ago and 112 now is a rise of 8. 112 is not below 110 but lies
        // within 100 to 115, so 150 is proposed.
        if (*h < th.t3 && rise < 10)
            Propose(300);
        else if (*h >= th.t1 && *h <= th.t4 && rise < 15)
            Propose(150);
        else
            PushMessage(TestMessageCode::AutoKeepWorkload, 0);
    } else {
        if (h && hasBefore && *h < th.t5 && *h - before < 5) {
            // The proposal is of use only with the extension: without it SetWorkload refuses from
            // second 181 on. Going from 360 to 420 keeps the workload open until 240.
            Propose(150);
            ExtendDuration();
        } else {
            EndControl();
        }
    }
}

void AstrandTest::Propose(int increase) {
    // Only the cut value counts here, so the answer is ignored: a woman at 825 offered 300 gets a
    // proposal of 75.
    LimitIncrease(increase);
    if (increase < 1)
        PushMessage(TestMessageCode::AutoMaximumReached, 0);
    else
        PushMessage(TestMessageCode::AutoProposeIncrease, increase);
}

void AstrandTest::EndControl() {
    PushMessage(TestMessageCode::AutoControlEnds, 0);
    controlEnded_ = true;
}

TestParams::Message AstrandTest::GetFinalStatus() {
    // A stop during the cooldown is no failure, since the heart rate was accepted before it began;
    // it is judged below.
    if (stoppedByUser_ && !cooldownRunning_) return {TestMessageCode::TestFailed, 0};
    if (!cooldownRunning_) GetTargetHrBand(bandLow_, bandHigh_, women_, workload_);
    const int h = referenceHr_;
    // A reference of 0, no heart rate, lies under the low limit of every band and is reported as
    // below it.
    if (h < bandLow_ || h > bandHigh_)
        return {h > bandHigh_ ? TestMessageCode::HeartRateAboveBand : TestMessageCode::HeartRateBelowBand, h};
    if (stoppedByUser_ && cooldownRunning_) cooldownRunning_ = false;
    return {TestMessageCode::TestPassed, h};
}

unsigned AstrandTest::Reset() {
    const long long t = building_.Second;
    const long long d = duration_;
    TestParams::TestData sample = building_;
    if (t < d - 180) {
        samples_.clear();
        sample.Second = 0;
        sample.HeartRate = 0;
        sample.Power = 0;
        sample.Rpm = 0;
        minuteHr_ = {};
        // The automatic control starts over and may lengthen the test again.
        duration_ = kNominalDuration;
    } else if (t < d) {
        // Keeps seconds 0 to d - 181, so that the sample pushed below lands at the index equal to
        // its second. From second 250 of 360, 180 samples stay and the new one gets index 180,
        // with the current heart rate and power.
        samples_.resize(static_cast<size_t>(d - 180));
        sample.Second = static_cast<decltype(sample.Second)>(d - 180);
        // A lengthened test keeps its length, so the reference and the check
        // still come 120 and 180 seconds after the point it went back to.
        extended_ = false;
    } else {
        return static_cast<unsigned>(t);
    }
    samples_.push_back(sample);
    SetCurrentSample(sample);
    return static_cast<unsigned>(sample.Second);
}
