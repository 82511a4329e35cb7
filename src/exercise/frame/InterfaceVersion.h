#pragma once
#include "device/Bike.h"
#include "device/TesvalInterface.h"

// Protocol version of the ergometer's command interface; 0 without an
// ergometer or without an interface.
inline int InterfaceVersion(Bike* bike) {
    TesvalInterface* link = bike ? bike->GetInterface() : nullptr;
    return link ? link->GetVersion() : 0;
}

// The version-3 link brakes at no less than kVersion3LeastWatts.
inline bool IsVersion3Link(Bike* bike) { return InterfaceVersion(bike) == 3; }
constexpr unsigned kVersion3LeastWatts = 15;
