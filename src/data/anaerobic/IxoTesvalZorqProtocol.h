#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A stored anaerobic protocol: a series of maximal bouts. The number of bouts
// is the number of brake weights.
class CIxoTesvalZorqProtocol {
public:
    CIxoTesvalZorqProtocol();

    int32_t ID = 0;
    std::string Name;
    std::string Creator;
    std::string Information;
    double Created = 0;  // the moment of construction
    int32_t BrakeType = 0;  // 0: BrakeWeights in kg; otherwise in percent of body weight
    std::vector<double> BrakeWeights;  // one per bout
    int32_t RestTime = 0;  // s between bouts
    int32_t RestType = 0;  // 1: the person pedals while resting
    int32_t WorkTime = 0;  // s of each bout
    int32_t StartType = 0;  // 0 to 3
    int32_t RPMForAutoStart = 0;
    bool Inertia = false;

    bool SetID(int v) { ID = v; return true; }
    bool SetName(std::string v) { Name = std::move(v); return true; }
    bool SetCreator(std::string v) { Creator = std::move(v); return true; }
    bool SetInformation(std::string v) { Information = std::move(v); return true; }
    bool SetCreated(double v) { Created = v; return true; }
    bool SetBrakeType(int v) { BrakeType = v; return true; }
    bool SetRestTime(int v) { RestTime = v; return true; }
    bool SetRestType(int v) { RestType = v; return true; }
    bool SetWorkTime(int v) { WorkTime = v; return true; }
    bool SetStartType(int v) { StartType = v; return true; }
    bool SetRPMForAutoStart(int v) { RPMForAutoStart = v; return true; }
    bool SetInertia(bool v) { Inertia = v; return true; }
};
