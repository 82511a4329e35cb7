/*
 * Runs the three-level test second by second and keeps the workload and heart rate of each level.
 * BeginProtocol clears the results and sends the first workload; StepSecond then starts, locks and
 * ends the levels at fixed seconds and returns true when the test is over. Suggestion, target and
 * level all follow from building_.Second. SetWorkload lets the operator replace a level's workload
 * while locked_ is false, and GetFinalStatus uses inCooldown_ to tell a stop during the levels
 * from one after them.
 */
#include "exercise/who_ymca/WHOTest.h"

#include <algorithm>
#include <cmath>

#include "device/Flywheel.h"
#include "base/Beeper.h"
#include "exercise/frame/InterfaceVersion.h"
#include "exercise/who_ymca/RoundToFive.h"

namespace {

constexpr int kLevelSeconds = 240;
constexpr int kOpenSeconds = 30;  // the operator may set a level's workload this long
// The levels end at second 720 and the cool-down at second 780.
constexpr int kMainPhaseEnd = 3 * kLevelSeconds;
constexpr int kCooldownEnd = kMainPhaseEnd + 60;

// Share of the predicted capacity used at levels 1 to 3.
constexpr double kCapacityShare[] = {0.5, 0.65, 0.8};
// Share of the age-predicted maximal heart rate targeted at levels 1 to 3.
constexpr double kHeartRateShare[] = {0.69, 0.78, 0.88};

// Whole part of a * c computed exactly: a product that lies just below a whole
// number must not round up to it in double precision.
long long TruncatedProduct(int a, double c) {
    const double hi = static_cast<double>(a) * c;
    // The fused operation gives the exact rounding error of hi, whose sign tells on which side of
    // hi the true product lies.
    const double lo = std::fma(static_cast<double>(a), c, -hi);
    double whole = std::trunc(hi);
    // Only a product rounded onto a whole number needs correcting. For age 20 at level 1, 200 *
    // 0.69 rounds to 138 although the stored 0.69 lies slightly below; the result is 137, which
    // RoundToFive makes 135, where 138 would have become 140.
    if (whole == hi) {
        if (hi > 0 && lo < 0) whole -= 1;
        if (hi < 0 && lo > 0) whole += 1;
    }
    return static_cast<long long>(whole);
}

}  // namespace

WHOTest::WHOTest(const std::string& portName, int rpmRef, int women, unsigned weight, unsigned age, unsigned height,
                 bool cooldown, BikeSource bikes)
    : Test(portName, rpmRef, cooldown, std::move(bikes)), women_(women), weight_(weight), height_(height),
      age_(age) {}

// A boundary second belongs to the new level: 239 is level 1, 240 level 2 and 480 level 3. Later
// seconds, the cool-down's included, stay at 3, which keeps the index into the share tables in
// range.
int WHOTest::CurrentLevel() const {
    const int t = building_.Second;
    return t < kLevelSeconds ? 1 : t < 2 * kLevelSeconds ? 2 : 3;
}

// Predicts the capacity from age, body mass index and sex, takes the level's share of it and
// converts that to watts. A man of 40 with 80 kg and 180 cm has a d of about 39.44; the levels
// come to about 105.1, 143.4 and 181.7 W and are returned as 105, 145 and 180.
std::int32_t WHOTest::GetSuggestedWorkload() const {
    // Every intermediate is held in single precision, as the published
    // examples were computed.
    const float h = static_cast<float>(height_ * 0.01);
    const float bmi = static_cast<float>(weight_ / (static_cast<double>(h) * h));
    float d = static_cast<float>(62.16 - 0.38 * age_ - 0.75 * bmi);
    if (women_ == 0) d = static_cast<float>(d + 11.0);
    const float f = static_cast<float>(d * kCapacityShare[CurrentLevel() - 1]);
    constexpr double kPerWatt = 1 / 12.35;
    const float x = static_cast<float>((f - 3.5) * weight_ * kPerWatt);
    // Without a height the value is not a number; it must not reach the conversion.
    return RoundToFive(Flywheel::TruncateToInt(x));
}

std::int32_t WHOTest::GetTargetHeartRate() const {
    // The cast keeps the subtraction signed; in unsigned arithmetic an age above 220 would wrap to
    // a huge number.
    const int reserve = 220 - static_cast<int>(age_);
    return RoundToFive(static_cast<std::int32_t>(TruncatedProduct(reserve, kHeartRateShare[CurrentLevel() - 1])));
}

// Clamping comes before the cast, as a negative suggestion would otherwise turn into an enormous
// unsigned workload.
unsigned WHOTest::CommandedSuggestion() const {
    return static_cast<unsigned>(std::clamp<std::int32_t>(GetSuggestedWorkload(), 0, kMaxWorkload));
}

// The level counts from 1. The workload is recorded even when there is no bike to send it to.
void WHOTest::SetLevelWorkload(int level, unsigned watts) {
    levelWorkloads_[level - 1] = watts;
    if (Bike* bike = GetBike()) bike->SetPower(watts);
}

bool WHOTest::SetWorkload(std::uint32_t watts) {
    unsigned effective = watts;
    if (IsVersion3Link(GetBike()) && watts < kVersion3LeastWatts) {
        effective = kVersion3LeastWatts;
        // Once per run of requests below the minimum.
        if (lastRequest_ >= kVersion3LeastWatts) {
            Beeper::Instance().Tone(1000, 200);
            PushMessage(TestMessageCode::PowerRaisedToMinimum, 0);
        }
    }
    // Keeps the request as it was made. If the raised value were kept, every further low request
    // would look like a new run and sound the tone again.
    lastRequest_ = watts;
    if (effective > kMaxWorkload || locked_) return false;

    const int t = building_.Second;
    if (t <= kOpenSeconds) {
        SetLevelWorkload(1, effective);
        return true;
    }
    for (int level = 2; level <= 3; ++level) {
        const int start = (level - 1) * kLevelSeconds;
        // An equal workload is refused too: with level 1 at 105 W, a request at second 250 for 105
        // returns false and one for 110 is sent. The windows are seconds 240 to 270 and 480 to
        // 510, cut short once locked_ is set.
        if (t >= start && t <= start + kOpenSeconds && effective > levelWorkloads_[level - 2]) {
            SetLevelWorkload(level, effective);
            return true;
        }
    }
    return false;
}

std::uint32_t WHOTest::GetLevelWorkload(std::int16_t level) const {
    return level >= 1 && level <= 3 ? levelWorkloads_[level - 1] : 0;
}

std::int32_t WHOTest::GetLevelHeartRate(std::int16_t level) const {
    return level >= 1 && level <= 3 ? levelHeartRates_[level - 1] : 0;
}

bool WHOTest::BeginProtocol() {
    inCooldown_ = false;
    levelWorkloads_ = {};
    levelHeartRates_ = {};
    // Gives the bike a load before the first second is counted; BeginLevel(1) sends it again at
    // second 1, this time with the messages.
    SetLevelWorkload(1, CommandedSuggestion());
    locked_ = false;
    return true;
}

void WHOTest::BeginLevel(int level) {
    PushMessage(TestMessageCode::NextLevelSuggestion, 0);
    locked_ = false;
    // The suggestion is already the new level's, because building_.Second has reached its first
    // second.
    SetLevelWorkload(level, CommandedSuggestion());
    PushMessage(TestMessageCode::PowerLevelSet, static_cast<std::int32_t>(levelWorkloads_[level - 1]));
}

void WHOTest::EndLevel(int level) {
    levelHeartRates_[level - 1] = HeartRate();
    // The level keeps 0, and the window says why it has no heart rate.
    if (levelHeartRates_[level - 1] == 0) PushMessage(TestMessageCode::HeartRateMissing, 0);
}

// The level boundaries are tested before the general minute branch, since 240, 480 and 720 are
// multiples of 60 as well and would otherwise only report a heart rate.
bool WHOTest::StepSecond() {
    const int t = building_.Second;
    if (t == 1) {
        BeginLevel(1);
    } else if (t == kOpenSeconds || t == kLevelSeconds + kOpenSeconds || t == 2 * kLevelSeconds + kOpenSeconds) {
        PushMessage(TestMessageCode::WorkloadLocked, 0);
        locked_ = true;
    } else if (t == kLevelSeconds || t == 2 * kLevelSeconds) {
        const int ended = t / kLevelSeconds;
        // The ending level's heart rate is taken before BeginLevel changes the load. At second
        // 480, ended is 2, so level 2 closes and level 3 opens.
        EndLevel(ended);
        PushMessage(TestMessageCode::MinuteHeartRate, levelHeartRates_[ended - 1]);
        BeginLevel(ended + 1);
    } else if (t == kMainPhaseEnd) {
        EndLevel(3);
        if (!decisions_.Cooldown()) return true;
        inCooldown_ = true;
        // A version 3 link is held at its minimum power, with a message saying so; any other bike
        // is set to 0.
        if (IsVersion3Link(GetBike())) {
            PushMessage(TestMessageCode::PowerRaisedToMinimum, 0);
            GetBike()->SetPower(kVersion3LeastWatts);
        } else if (Bike* bike = GetBike()) {
            bike->SetPowerKpm(0);
        }
        PushMessage(TestMessageCode::MinuteHeartRate, HeartRate());
        PushMessage(TestMessageCode::CooldownStarted, levelHeartRates_[2]);
    } else if (t >= kCooldownEnd) {
        PushMessage(TestMessageCode::CooldownFinished, 0);
        return true;
    } else if (t % 60 == 0) {
        PushMessage(TestMessageCode::MinuteHeartRate, HeartRate());
    }
    return false;
}

// A user stop during the levels fails the test with value 0. Otherwise the value is level 3's
// heart rate, which is 0 if none could be taken.
TestParams::Message WHOTest::GetFinalStatus() {
    if (stoppedByUser_) {
        if (!inCooldown_) return {TestMessageCode::TestFailed, 0};
        // A stop in the cool-down passes the test once.
        inCooldown_ = false;
    }
    return {TestMessageCode::TestPassed, levelHeartRates_[2]};
}
