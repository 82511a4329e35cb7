#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A stored custom protocol: timed steps in one mode.
// Modes: 0 power (W), 1 force (N), 2 oxygen uptake in tenths of l/min,
// 3 oxygen uptake in ml/kg/min.
class CIxoCustomProtocol {
public:
    using Step = std::pair<uint32_t, uint32_t>;  // duration in seconds, level

    int32_t ID = 0;
    std::string OldID;  // ID in the old Paradox database; never stored
    double Created = 0;
    std::string Name;
    std::string AdditionalInfo;
    std::string Creator;
    int32_t Mode = 0;
    std::vector<Step> Steps;

    void SetID(int v) { ID = v; }
    void SetOldID(std::string v) { OldID = std::move(v); }
    void SetCreated(double v) { Created = v; }
    void SetName(std::string v) { Name = std::move(v); }
    void SetAdditionalInfo(std::string v) { AdditionalInfo = std::move(v); }
    void SetCreator(std::string v) { Creator = std::move(v); }
    void SetMode(int v) { Mode = v; }
    void SetSteps(std::vector<Step> v) { Steps = std::move(v); }
};

// A stored incremental protocol: optional warm-up, rising steps, optional cool-down.
// Mode: unit of every workload, 0 W, 1 kpm/min, 2 N.
class CIxoRampProtocol {
public:
    int32_t ID = 0;
    double Created = 0;
    std::string Name;
    std::string AdditionalInfo;
    std::string Creator;
    int32_t Mode = 0;
    bool Warmup = false;
    int32_t WarmupDuration = 0;  // seconds
    int32_t WarmupWorkload = 0;
    int32_t StepDuration = 0;  // seconds
    int32_t StepWorkload = 0;  // increase per step
    bool Cooldown = false;
    int32_t CooldownDuration = 0;  // seconds
    int32_t CooldownWorkload = 0;
    int32_t StartWorkload = 0;
    bool StartWorkloadIncludesWeight = false;

    void SetID(int v) { ID = v; }
    void SetCreated(double v) { Created = v; }
    void SetName(std::string v) { Name = std::move(v); }
    void SetAdditionalInfo(std::string v) { AdditionalInfo = std::move(v); }
    void SetCreator(std::string v) { Creator = std::move(v); }
    void SetMode(int v) { Mode = v; }
    void SetWarmup(bool v) { Warmup = v; }
    void SetWarmupDuration(int v) { WarmupDuration = v; }
    void SetWarmupWorkload(int v) { WarmupWorkload = v; }
    void SetStepDuration(int v) { StepDuration = v; }
    void SetStepWorkload(int v) { StepWorkload = v; }
    void SetCooldown(bool v) { Cooldown = v; }
    void SetCooldownDuration(int v) { CooldownDuration = v; }
    void SetCooldownWorkload(int v) { CooldownWorkload = v; }
    void SetStartWorkload(int v) { StartWorkload = v; }
    void SetStartWorkloadIncludesWeight(bool v) { StartWorkloadIncludesWeight = v; }
};
