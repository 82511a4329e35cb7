/*
 * Reads measurements that arrive as tagged decimal texts and turns them into whole numbers. The
 * single getters share ReadSingle, which falls back to the last good value when a reply cannot be
 * converted. ReadValues sends all four queries at once and accepts all or nothing: it changes the
 * caller's arguments and the remembered values only after every check has passed. Both ways write
 * the same remembered values, so a getter that fails can return a number from a combined reading.
 */
#include "device/TesvalInterfaceV10.h"

#include <cmath>
#include <limits>

#include "base/FormatSettings.h"
#include "device/Flywheel.h"
#include "device/RepeatedQuery.h"

namespace {

// The program's number format: ',' is the decimal separator and '.' fails.
float RaisedNumber(std::string_view text) {
    const auto number = Format::ParseFloat(text);
    // Beyond float's range the conversion itself would be undefined.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > std::numeric_limits<float>::max())
        throw TesvalInterfaceV10::EBadArgs{};
    float value = static_cast<float>(*number);
    // Together with the truncation done by the callers this rounds to the nearest number, one half
    // going down: 71.6 becomes 72.1 and then 72, while 71.5 stays and gives 71.
    if (value - std::trunc(value) > 0.5f) value += 0.5f;
    return value;
}

}  // namespace

TesvalInterfaceV10::TesvalInterfaceV10(std::unique_ptr<ComPortConnection> connection)
    : TesvalInterface(std::move(connection)) {}

std::string TesvalInterfaceV10::GetId() {
    Connection().Purge();
    return AskUntilAnswered(Connection(), "id\r", 5);
}

float TesvalInterfaceV10::ParseValue() {
    // This shortens the stored reply itself, so a second call on the same reply would cut into the
    // number.
    reply_.erase(0, 7);
    return RaisedNumber(reply_);
}

float TesvalInterfaceV10::ParseReading(std::string_view text) { return RaisedNumber(text); }

float TesvalInterfaceV10::ParseTaggedValue(std::string_view reply, const std::string& key) {
    const size_t at = reply.find(key);
    // Without the length test a reply that ends inside the tag would make substr throw
    // out_of_range, which ReadValues does not catch. In "rpmres=85,6" the key is at 0 and the
    // window from 7 holds "85,6", which is raised to 86.1.
    if (at == std::string::npos || at + 7 >= reply.size()) throw EBadArgs{};
    return RaisedNumber(reply.substr(at + 7, 4));
}

template <class Adjust>
int TesvalInterfaceV10::ReadSingle(const char* command, int& last, Adjust adjust) {
    Connection().WriteText(command);
    reply_ = Connection().ReadAll();
    try {
        // The assignment happens after parsing and adjusting have both succeeded, so an exception
        // from either leaves the last value as it was.
        return last = adjust(ParseValue());
    } catch (...) {
        return last;
    }
}

int TesvalInterfaceV10::GetForce() {
    return ReadSingle("force\r", lastForce_, [](float v) {
        return Flywheel::TruncateToInt(v * Flywheel::ReadingFactor(Flywheel::Setting()));
    });
}

int TesvalInterfaceV10::GetPedal() {
    return ReadSingle("pedal\r", lastRpm_, [](float v) { return Flywheel::TruncateToInt(v); });
}

int TesvalInterfaceV10::GetPower() {
    return ReadSingle("power\r", lastPower_, [](float v) {
        return Flywheel::TruncateToInt(v * Flywheel::ReadingFactor(Flywheel::Setting()));
    });
}

int TesvalInterfaceV10::GetPulse() {
    // The filter runs inside the adjustment, so a reply that cannot be parsed never reaches it.
    return ReadSingle("pulse\r", lastPulse_, [this](float v) { return FilterPulse(Flywheel::TruncateToInt(v)); });
}

bool TesvalInterfaceV10::ReadValues(int& rpm, int& pulse, int& power, int& force) {
    ComPortConnection& port = Connection();
    port.Purge();
    reply_ = port.ReadAll();  // a late answer to an earlier command
    // The tags identify the answers, so they are found whatever their order in the reply.
    port.WriteText("pedal\rpulse\rpower\rforce\r");
    reply_ = port.ReadAll();

    int values[4] = {};
    const char* const keys[4] = {"rpmres", "bpmres", "pwrres", "frcres"};
    // Each tag once: a second one is a late answer to an earlier exchange mixed into this one.
    bool complete = IsCleanReply(reply_);
    for (const char* key : keys) {
        const size_t first = reply_.find(key);
        // Once complete is false the remaining conditions are not evaluated, so a missing key's
        // npos is never used as a start position.
        complete = complete && first != std::string::npos && reply_.find(key, first + 1) == std::string::npos;
    }
    for (int i = 0; i < 4 && complete; ++i) {
        try {
            values[i] = Flywheel::TruncateToInt(ParseTaggedValue(keys[i]));
        } catch (const EBadArgs&) {
            complete = false;
        }
    }
    // Read once, so that power and force of one reading are scaled with the same setting even if
    // it changes meanwhile.
    const int setting = Flywheel::Setting();
    const int scaledPower = Flywheel::ScaleReading(values[2], setting);
    if (!complete || !IsPlausibleReading(values[0], values[1], scaledPower)) {
        ForgetReadings();
        return false;
    }
    rpm = lastRpm_ = values[0];
    // Filtering waits until the reading is accepted; otherwise a rejected heart rate would become
    // part of the filter's history.
    pulse = lastPulse_ = FilterPulse(values[1]);
    power = lastPower_ = scaledPower;
    force = lastForce_ = Flywheel::ScaleReading(values[3], setting);
    return true;
}
