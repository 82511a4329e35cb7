#pragma once
#include <array>

#include "device/TesvalInterface.h"

// Firmware that answers "V11" or "V12": readings are plain decimal numbers.
// V3 and BRIO firmware read the same way and derive from this class.
class TesvalInterfaceV11 : public TesvalInterface {
public:
    explicit TesvalInterfaceV11(std::unique_ptr<ComPortConnection> connection);

    int GetVersion() override { return 11; }
    // This firmware has no servo query: the servo is never off.
    bool IsServoOff() override { return false; }
    // "id" until a reply comes, at most five times.
    std::string GetId() override;
    int GetForce() override;
    int GetPedal() override;
    int GetPower() override;
    int GetPulse() override;
    // One combined exchange. A reading of 0 shows the previous value once, so
    // a single stray 0 does not reach the caller. A reply without exactly four
    // numbers (a fifth is a late answer mixed in), or with bytes no ergometer
    // sends, or with values no ergometer reports, is no reading; what was
    // remembered before it is forgotten.
    bool ReadValues(int& rpm, int& pulse, int& power, int& force) override;

    // The next run of decimal digits in the stored reply; the run and the one
    // character after it are consumed. -1 when no digit is left or the run
    // does not fit an int.
    int ParseNextNumber() { return ParseNextNumber(reply_); }
    static int ParseNextNumber(std::string& reply);

protected:
    // What the derived firmware generations change.
    struct Style {
        bool scaled;                          // force and power follow the flywheel setting
        std::array<const char*, 4> labels;    // console line of a force, pedal, power, pulse reading; null for none
        bool traceValues;                     // console line after the combined reading
    };
    TesvalInterfaceV11(std::unique_ptr<ComPortConnection> connection, const Style& style);

    // The "servo" query: at most ten tries until the reply is exactly "on" or
    // "off" (or "no" when that counts); false after ten other replies.
    bool AskServoOff(bool noMeansOff);

    std::string reply_;

private:
    enum Quantity { kForce, kPedal, kPower, kPulse };
    int ReadSingle(Quantity quantity, const char* command);
    int Scaled(int value) const;
    int& Last(Quantity quantity);

    Style style_;
    int lastForce_ = 0;
    int lastPulse_ = 0;
    int lastRpm_ = 0;
    int lastPower_ = 0;
};
