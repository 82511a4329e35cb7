#pragma once
// The WHO submaximal test: three levels of four minutes at rising workloads,
// the heart rate taken at the end of each, and, with the cool-down setting on,
// one minute of cool-down after the third level. Workloads in W.
#include <array>
#include <cstdint>
#include <string>

#include "exercise/frame/Test.h"

class WHOTest : public Test {
public:
    static constexpr unsigned kMaxWorkload = 700;  // W

    // women: non-zero for a woman; weight in kg, age in years, height in cm.
    // Whether a cool-down runs is decided at its time (Test::SetDecisions).
    WHOTest(const std::string& portName, int rpmRef, int women, unsigned weight, unsigned age, unsigned height,
            bool cooldown, BikeSource bikes = {});

    // The operator's workload for the current level; true when it was taken
    // and sent. Taken only in the first 30 s of a level and above the previous
    // level's workload.
    bool SetWorkload(std::uint32_t watts);
    // Level 1 to 3; 0 for any other number.
    std::uint32_t GetLevelWorkload(std::int16_t level) const;
    // Level 1 to 3, 0 until the level has ended, for a level whose last 15
    // seconds read too little heart rate, and for any other number.
    std::int32_t GetLevelHeartRate(std::int16_t level) const;
    // For the level of the current second, from sex, age, weight and height;
    // may be 0 or negative for a very low predicted capacity.
    std::int32_t GetSuggestedWorkload() const;
    std::int32_t GetTargetHeartRate() const;

    bool IsInCooldown() override { return inCooldown_; }

protected:
    bool BeginProtocol() override;
    bool StepSecond() override;
    TestParams::Message GetFinalStatus() override;

private:
    int CurrentLevel() const;
    std::int32_t HeartRate() const { return MeanHeartRateOrZero(); }
    // Level starts command the suggestion within the range SetWorkload takes.
    unsigned CommandedSuggestion() const;
    void BeginLevel(int level);
    // Takes the heart rate of the level that ends now.
    void EndLevel(int level);
    void SetLevelWorkload(int level, unsigned watts);

    const std::int32_t women_;
    const unsigned weight_;
    const unsigned height_;
    const unsigned age_;
    std::array<std::int32_t, 3> levelHeartRates_{};
    std::array<unsigned, 3> levelWorkloads_{};
    bool locked_ = false;
    bool inCooldown_ = false;
    unsigned lastRequest_ = 0;  // before the raise to the version-3 minimum
};
