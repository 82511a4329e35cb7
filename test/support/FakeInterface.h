#pragma once
#include <memory>

#include "device/ComPortConnection.h"
#include "device/TesvalInterface.h"

// A command interface that reports a protocol version and servo state and
// reads zeros. Over a connection that is never opened it does no I/O.
class FakeInterface : public TesvalInterface {
public:
    explicit FakeInterface(int version, bool servoOff = false,
                           std::unique_ptr<ComPortConnection> connection = std::make_unique<ComPortConnection>())
        : TesvalInterface(std::move(connection)), version_(version), servoOff_(servoOff) {}

    int GetVersion() override { return version_; }
    bool IsServoOff() override { return servoOff_; }
    int GetForce() override { return 0; }
    int GetPedal() override { return 0; }
    int GetPower() override { return 0; }
    int GetPulse() override { return 0; }
    bool ReadValues(int& rpm, int& pulse, int& power, int& force) override {
        rpm = pulse = power = force = 0;
        return true;
    }

private:
    const int version_;
    const bool servoOff_;
};
