/*
 * Reads measurements sent as bare numbers, without tags, so in a combined reading a number's place
 * alone tells what it is. ReadValues therefore consumes the stored reply from front to back in the
 * order of its queries, and rejects the exchange when the count or a value does not fit. The
 * single getters go through ReadSingle and keep the last value when the reply is no number. Both
 * update the same remembered values, and the Style given at construction decides on scaling and
 * console output.
 */
#include "device/TesvalInterfaceV11.h"

#include <charconv>
#include <climits>

#include "base/FormatSettings.h"
#include "base/IxoConsoleLogger.h"
#include "device/Flywheel.h"
#include "device/RepeatedQuery.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A zero shows the previous value and is remembered, so only a second zero in a row shows.
int ZeroRule(int number, int& last) {
    // The readings 80, 0, 0 return 80, 80, 0: the first zero returns the remembered 80 and stores
    // 0, which the second one returns. A negative number returns the remembered value and leaves
    // it alone.
    if (number > 0) return last = number;
    const int previous = last;
    if (number == 0) last = 0;
    return previous;
}

}  // namespace

// Plain V11 firmware is scaled for the flywheel and writes nothing to the console.
TesvalInterfaceV11::TesvalInterfaceV11(std::unique_ptr<ComPortConnection> connection)
    : TesvalInterfaceV11(std::move(connection), Style{true, {nullptr, nullptr, nullptr, nullptr}, false}) {}

TesvalInterfaceV11::TesvalInterfaceV11(std::unique_ptr<ComPortConnection> connection, const Style& style)
    : TesvalInterface(std::move(connection)), style_(style) {}

std::string TesvalInterfaceV11::GetId() {
    Connection().Purge();
    return AskUntilAnswered(Connection(), "id\r", 5);
}

int TesvalInterfaceV11::GetForce() { return ReadSingle(kForce, "force\r"); }
int TesvalInterfaceV11::GetPedal() { return ReadSingle(kPedal, "pedal\r"); }
int TesvalInterfaceV11::GetPower() { return ReadSingle(kPower, "power\r"); }
int TesvalInterfaceV11::GetPulse() { return ReadSingle(kPulse, "pulse\r"); }

int& TesvalInterfaceV11::Last(Quantity quantity) {
    switch (quantity) {
        case kForce: return lastForce_;
        case kPedal: return lastRpm_;
        case kPower: return lastPower_;
        case kPulse: break;
    }
    return lastPulse_;
}

int TesvalInterfaceV11::Scaled(int value) const {
    return style_.scaled ? Flywheel::ScaleReading(value, Flywheel::Setting()) : value;
}

int TesvalInterfaceV11::ReadSingle(Quantity quantity, const char* command) {
    Connection().WriteText(command);
    reply_ = Connection().ReadAll();
    const auto number = Format::ParseInt(reply_);
    // The range test must come before the cast to int. An unusable reply returns here, so neither
    // the remembered value nor the heart-rate filter changes.
    if (!number || *number < INT_MIN || *number > INT_MAX) return Last(quantity);
    int value = static_cast<int>(*number);
    // Scaling comes before storing, so the remembered force and power have the same scale as those
    // from ReadValues.
    if (quantity == kForce || quantity == kPower) value = Scaled(value);
    if (quantity == kPulse) value = FilterPulse(value);
    Last(quantity) = value;
    // The labels are indexed by Quantity, so their order in Style must match the enum: force,
    // pedal, power, pulse.
    if (const char* label = style_.labels[quantity])
        CIxoConsoleLogger::Instance().Write(label + std::to_string(value));
    return value;
}

bool TesvalInterfaceV11::ReadValues(int& rpm, int& pulse, int& power, int& force) {
    ComPortConnection& port = Connection();
    port.Purge();
    port.ReadAll();  // a late answer to an earlier command
    port.WriteText("pedal\rpulse\rpower\rforce\r");
    reply_ = port.ReadAll();
    // This test has to precede the parsing, which eats up the stored reply.
    const bool clean = IsCleanReply(reply_);
    // Four separate statements fix the order, which must match the order of the queries above.
    // Each call continues where the last one stopped, and a missing number comes back as -1.
    const int rpmNumber = ParseNextNumber();
    const int pulseNumber = ParseNextNumber();
    const int powerNumber = ParseNextNumber();
    const int forceNumber = ParseNextNumber();
    // A fifth number is a late answer to an earlier exchange mixed into this one: which four are now is
    // unknown.
    const bool extra = reply_.find_first_of("0123456789") != std::string::npos;
    const int scaledPower = Scaled(powerNumber);
    const int scaledForce = Scaled(forceNumber);
    // The raw force and power are tested too, so that rejecting a missing number does not depend
    // on what scaling makes of -1. Missing cadence or heart rate fails the plausibility check.
    if (!clean || extra || forceNumber < 0 || powerNumber < 0 || scaledForce < 0 ||
        !IsPlausibleReading(rpmNumber, pulseNumber, scaledPower)) {
        ForgetReadings();
        // With the memory at zero, a 0 in the next accepted reading shows as 0 instead of a value
        // from before the failure.
        lastRpm_ = lastPower_ = lastForce_ = lastPulse_ = 0;
        return false;
    }

    rpm = ZeroRule(rpmNumber, lastRpm_);
    pulse = lastPulse_ = FilterPulse(pulseNumber);
    power = ZeroRule(scaledPower, lastPower_);
    force = ZeroRule(scaledForce, lastForce_);

    if (style_.traceValues)
        CIxoConsoleLogger::Instance().Write(std::to_string(static_cast<unsigned>(rpm)) + " " +
                                            std::to_string(static_cast<unsigned>(pulse)) + " " +
                                            std::to_string(static_cast<unsigned>(power)) + " " +
                                            std::to_string(static_cast<unsigned>(force)));
    return true;
}

int TesvalInterfaceV11::ParseNextNumber(std::string& reply) {
    size_t start = 0;
    while (start < reply.size() && !IsDigit(reply[start])) ++start;
    // From "80\r\n120\r\n" the first call returns 80 and leaves "\n120\r\n"; the second skips the
    // line feed and returns 120.
    reply.erase(0, start);
    if (reply.empty()) return -1;
    size_t run = 0;
    while (run < reply.size() && IsDigit(reply[run])) ++run;
    int value = -1;
    const auto result = std::from_chars(reply.data(), reply.data() + run, value);
    // A run too long for an int, such as "99999999999", gives -1 but is still consumed below, so
    // the numbers after it keep their places.
    if (result.ec != std::errc()) value = -1;
    reply.erase(0, run < reply.size() ? run + 1 : run);
    return value;
}

bool TesvalInterfaceV11::AskServoOff(bool noMeansOff) {
    for (int i = 0; i < 10; ++i) {
        Connection().WriteText("servo\r");
        reply_ = Connection().ReadAll();
        // The match is exact, so a reply with any other character around the word leads to another
        // query. "no" returns true like "off".
        if (reply_ == "on" || reply_ == "off" || (noMeansOff && reply_ == "no")) return reply_ != "on";
    }
    // To the caller this is the same result as "on": no answer is never reported as a servo that
    // is off.
    return false;
}
