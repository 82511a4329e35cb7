#pragma once
#include <stdexcept>

#include "service/TesvalInterface.h"

// Firmware 10: readings come back tagged ("rpmres=0060") and may carry decimals.
class TesvalInterfaceV10 : public TesvalInterface {
public:
    // A reply that holds no value where one was expected.
    class EBadArgs : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    using TesvalInterface::TesvalInterface;

    int GetForce() override;
    int GetPedal() override;
    int GetPulse() override;
    int GetPower() override;
    void ReadValues(int& cadence, int& heartRate, int& power, int& force) override;
    int GetVersion() const override { return 10; }

    // Drops the 7-character tag from `reply` and reads the rest as a number,
    // rounding fractions above one half up by adding 0.5.
    static float ParseValue(std::string& reply);
    // The 4-character value field that follows `key` and its separator.
    static float ParseTaggedValue(const std::string& text, const std::string& key);

private:
    template <typename Adjust>
    int SingleReading(const char* command, int& last, Adjust adjust);
};
