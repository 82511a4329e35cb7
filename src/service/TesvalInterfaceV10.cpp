/*
 * Reads force, cadence, power and pulse, one at a time or all four in one exchange, and turns the
 * reply text into whole numbers. Force and power are scaled for the flywheel, and the pulse is
 * filtered for jumps. A reading that cannot be parsed leaves its last value in place, and that
 * value is returned.
 */
#include "service/TesvalInterfaceV10.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "service/ServiceSettings.h"

namespace {

// The ergometer writes either decimal separator; the process locale plays no part.
float DecimalNumber(std::string text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    text = text.substr(b, e - b);
    for (char& c : text)
        if (c == ',') c = '.';
    float value = 0;
    // from_chars takes no leading "+", so it is skipped here; a lone "+" stays and fails.
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    // The whole text must be used up: "12,5" gives 12.5, while "12x" and "1e3" throw.
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw TesvalInterfaceV10::EBadArgs("not a number: \"" + text + "\"");
    return value;
}

// Prepares a value for truncation: 2.6 becomes 3.1 and ends as 3, while 2.5 stays and ends as 2.
float RoundedUp(float value) {
    if (value - std::trunc(value) > 0.5f) value += 0.5f;
    return value;
}

int Truncated(float value) {
    // Converting a float beyond int's range is undefined; the negated test also catches NaN.
    if (!(std::fabs(value) < 2e9f)) throw TesvalInterfaceV10::EBadArgs("reading out of range");
    return static_cast<int>(value);
}

float FlywheelScaled(float value) {
    switch (ServiceSettings::Instance().Flywheel) {
        case 10: return value * 1.42857f;
        case 14: return value * 2.0f;
        default: return value;
    }
}

int FlywheelInt(int value) { return ApplyFlywheel(value, ServiceSettings::Instance().Flywheel); }

}  // namespace

// Cuts the first seven characters from the caller's own string, so lastReply_ holds only the value
// text afterwards.
float TesvalInterfaceV10::ParseValue(std::string& reply) {
    reply.erase(0, std::min<size_t>(7, reply.size()));
    return RoundedUp(DecimalNumber(reply));
}

float TesvalInterfaceV10::ParseTaggedValue(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) throw EBadArgs("no \"" + key + "\" in the reply");
    // Skips the six letters of the key and one separator; at most four characters after them are
    // the value.
    const size_t field = at + 7;
    return RoundedUp(DecimalNumber(field < text.size() ? text.substr(field, 4) : std::string()));
}

template <typename Adjust>
int TesvalInterfaceV10::SingleReading(const char* command, int& last, Adjust adjust) {
    lastReply_ = Exchange(command);
    try {
        last = adjust(ParseValue(lastReply_));
    } catch (const EBadArgs&) {
    }
    return last;
}

int TesvalInterfaceV10::GetForce() {
    return SingleReading("force\r", lastForce_, [](float v) { return Truncated(FlywheelScaled(v)); });
}

int TesvalInterfaceV10::GetPedal() {
    return SingleReading("pedal\r", lastCadence_, [](float v) { return Truncated(v); });
}

int TesvalInterfaceV10::GetPower() {
    return SingleReading("power\r", lastPower_, [](float v) { return Truncated(FlywheelScaled(v)); });
}

int TesvalInterfaceV10::GetPulse() {
    return SingleReading("pulse\r", lastHeartRate_, [this](float v) { return FilterPulse(Truncated(v)); });
}

void TesvalInterfaceV10::ReadValues(int& cadence, int& heartRate, int& power, int& force) {
    Connection().Purge();
    lastReply_ = Connection().ReadAll();  // late input of an earlier exchange
    lastReply_ = Exchange(kReadValuesCommand);
    // Each key has its own catch, so a reply without "pwrres" keeps the old power while the other
    // three are still updated.
    const auto read = [this](const char* key, int& last, auto adjust) {
        try {
            last = adjust(Truncated(ParseTaggedValue(lastReply_, key)));
        } catch (const EBadArgs&) {
        }
        return last;
    };
    cadence = read("rpmres", lastCadence_, [](int v) { return v; });
    heartRate = read("bpmres", lastHeartRate_, [this](int v) { return FilterPulse(v); });
    // Truncated before the flywheel is applied, whereas GetPower scales the fraction too: 10.5
    // with flywheel 14 gives 21 there.
    power = read("pwrres", lastPower_, FlywheelInt);
    force = read("frcres", lastForce_, FlywheelInt);
}
