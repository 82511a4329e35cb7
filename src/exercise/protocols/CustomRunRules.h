#pragma once
// What the custom protocol run window computes without its window.
#include <cstdint>
#include <vector>

#include "data/IxoProtocols.h"
#include "exercise/protocols/AxisRange.h"

// The workload axis: the levels widened by a fifth of their spread each way,
// in l/min for mode 2; {0, 0} without steps.
AxisRange CustomRunWorkloadAxis(const std::vector<CIxoCustomProtocol::Step>& steps, int mode);

// The power in W equal to an oxygen uptake (14.25 ml per minute per watt):
// mode 2 levels in tenths of l/min, mode 3 in ml/kg/min for a person of
// `weightGrams`; 0 for the other modes.
int EquivalentPower(int mode, std::uint32_t level, std::int64_t weightGrams);
