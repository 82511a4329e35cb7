#pragma once
// Runs a stored custom protocol: timed steps in one mode, commanded second by
// second, an optional 60-s cool-down, an energy sum, and a 10-s look-ahead of
// the coming level for the run window's chart. Before the start the steps can
// be walked for a preview.
//
// The values the base keeps for stepped protocols mean, for this kind:
//   GetCurrentLevel  walk: the walked step's level; run: the level in force 10 s ahead
//   GetStepStart     walk: the walked step's duration; run: the look-ahead mark
//   IsProtocolFinished  walk: walked past the last step; run: the look-ahead did
//   GetLookAhead     the current step's level as stored (before any conversion)
//   GetStepDuration  the first step's duration
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/Test.h"

class CustomProtocol : public Test {
public:
    struct EInvalidProtocol : std::runtime_error {
        EInvalidProtocol() : std::runtime_error("The custom protocol has no steps, a step of 0 s or a level "
                                                "above the highest its mode allows.") {}
    };

    using Step = CIxoCustomProtocol::Step;

    // Protocol modes: the unit of a step's level.
    enum Mode : std::int32_t { Power = 0, Force = 1, OxygenTenthsLitre = 2, OxygenPerKg = 3 };

    // The highest level a step of `mode` may have; 0 for an unknown mode.
    static std::uint32_t HighestLevel(std::int32_t mode);
    // Steps of 1 s or more, within the mode's highest level (not checked for
    // an unknown mode); an empty list is invalid.
    static bool IsValid(std::int32_t mode, const std::vector<Step>& steps);
    // The most any mode commands, in W.
    static constexpr unsigned kMaxCommandedWatts = 1400;

    // The protocol's mode and steps are copied: the record and its protocol
    // may change or go once the object is built. bodyWeight in kg (mode 3).
    // Throws EInvalidProtocol for a record without a protocol or an invalid one.
    CustomProtocol(const std::string& portName, int rpmRef, const CIxoCustom* record, float bodyWeight,
                   BikeSource bikes = {});

    float GetKCal() const { return kcal_; }
    bool IsInCooldown() override { return inCooldown_; }

    // The walk over the steps; BeginProtocol starts from the first step again.
    void ResetToFirstStep();
    void NextStep();

protected:
    bool BeginProtocol() override;
    bool StepSecond() override;
    TestParams::Message GetFinalStatus() override;

private:
    static constexpr int kLookAheadSeconds = 10;
    static constexpr int kCooldownSeconds = 60;

    void Command(std::uint32_t level);
    void CommandPower(std::uint32_t level);
    void AddEnergy(std::int32_t watts);
    void StartCooldown(int second);
    void UpdateLookAhead(int second);
    bool PastEnd(std::size_t position) const { return position >= steps_.size(); }
    std::int32_t HeartRate() const { return MeanHeartRateOrZero(); }

    const std::int32_t mode_;
    const std::vector<Step> steps_;
    std::size_t stepPosition_;
    std::size_t lookAheadPosition_ = 0;
    std::int32_t stepElapsed_ = 0;
    std::uint32_t currentStepDuration_ = 0;
    std::int32_t lookAheadOffset_ = 0;
    std::int32_t cooldownEnd_ = -1;
    std::uint32_t lastRequestedLevel_ = 0;
    bool firstRestrictionPending_ = true;
    float kcal_ = 0;
    const float bodyWeight_;
    bool inCooldown_ = false;
};
