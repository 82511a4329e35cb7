#pragma once
#include <stdexcept>
#include <string_view>

#include "device/TesvalInterface.h"

// Firmware that answers "V10": every reading comes behind a 7-character tag
// ("rpmres=" ...) as a decimal number written with ','.
class TesvalInterfaceV10 : public TesvalInterface {
public:
    // A reading that cannot be converted; never leaves this class.
    struct EBadArgs : std::runtime_error {
        EBadArgs() : std::runtime_error("The ergometer's reading is not a number.") {}
    };

    explicit TesvalInterfaceV10(std::unique_ptr<ComPortConnection> connection);

    int GetVersion() override { return 10; }
    bool IsServoOff() override { return false; }
    std::string GetId() override;
    int GetForce() override;
    int GetPedal() override;
    int GetPower() override;
    int GetPulse() override;
    // A field that cannot be read, or a value no ergometer reports, makes the
    // whole exchange no reading.
    bool ReadValues(int& rpm, int& pulse, int& power, int& force) override;

    // The stored reply without its first 7 characters, as a number raised by
    // 0.5 when its fraction is above one half. Throws EBadArgs.
    float ParseValue();
    // A reading's number as ParseValue reads it.
    static float ParseReading(std::string_view text);
    // The 4 characters 7 after the key's first occurrence in the stored reply,
    // read as ParseValue reads. Throws EBadArgs.
    float ParseTaggedValue(const std::string& key) { return ParseTaggedValue(reply_, key); }
    static float ParseTaggedValue(std::string_view reply, const std::string& key);

private:
    template <class Adjust>
    int ReadSingle(const char* command, int& last, Adjust adjust);

    std::string reply_;
    int lastForce_ = 0;
    int lastPulse_ = 0;
    int lastRpm_ = 0;
    int lastPower_ = 0;
};
