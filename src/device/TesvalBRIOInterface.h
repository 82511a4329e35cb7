#pragma once
#include "device/TesvalInterfaceV11.h"

// Firmware that answers "V20", or "V11"/"V12" with command type 4: identity
// by "modelname", readings never scaled for the flywheel, console traces.
class TesvalBRIOInterface : public TesvalInterfaceV11 {
public:
    explicit TesvalBRIOInterface(std::unique_ptr<ComPortConnection> connection);

    int GetVersion() override { return 20; }
    bool IsServoOff() override { return AskServoOff(false); }
    // "modelname" until a reply comes, at most five times, each followed by a pause.
    std::string GetId() override;
};
