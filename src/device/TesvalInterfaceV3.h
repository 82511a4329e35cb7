#pragma once
#include "device/TesvalInterfaceV11.h"

// Firmware that answers "V3": plain numbers like V11, a servo query that may
// answer "no" (no servo, counted as off), and console traces of every reading.
class TesvalInterfaceV3 : public TesvalInterfaceV11 {
public:
    explicit TesvalInterfaceV3(std::unique_ptr<ComPortConnection> connection);

    int GetVersion() override { return 3; }
    bool IsServoOff() override { return AskServoOff(true); }
};
