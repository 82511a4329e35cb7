/*
 * Reads firmware 11 values one at a time or as a set of four. Both ways send a command through
 * Exchange, keep the reply in lastReply_ and turn its digits into numbers. They share the
 * inherited fields that hold the last value of each quantity, so an unreadable single reply falls
 * back on the previous value.
 */
#include "service/TesvalInterfaceV11.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "service/ServiceSettings.h"

namespace {

// The whole text must be one number: "+85" gives 85, while "85 W", "" and "+" give nothing. The
// plus is skipped by hand because from_chars does not take one.
std::optional<int> WholeNumber(const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end || begin == end) return std::nullopt;
    return value;
}

int Flywheel(int value) { return ApplyFlywheel(value, ServiceSettings::Instance().Flywheel); }

// A reading of 0 shows the previous value once; a second 0 in a row shows 0.
int Held(int reading, int& last) {
    // A negative reading shows `last` and leaves it unchanged, however often it comes.
    if (reading > 0) return last = reading;
    const int shown = last;
    if (reading == 0) last = 0;
    return shown;
}

}  // namespace

template <typename Adjust>
int TesvalInterfaceV11::SingleReading(const char* command, int& last, Adjust adjust) {
    lastReply_ = Exchange(command);
    if (const auto value = WholeNumber(lastReply_)) last = adjust(*value);
    return last;
}

int TesvalInterfaceV11::GetForce() { return SingleReading("force\r", lastForce_, Flywheel); }

int TesvalInterfaceV11::GetPedal() {
    return SingleReading("pedal\r", lastCadence_, [](int v) { return v; });
}

int TesvalInterfaceV11::GetPower() { return SingleReading("power\r", lastPower_, Flywheel); }

int TesvalInterfaceV11::GetPulse() {
    return SingleReading("pulse\r", lastHeartRate_, [this](int v) { return FilterPulse(v); });
}

void TesvalInterfaceV11::ReadValues(int& cadence, int& heartRate, int& power, int& force) {
    Connection().Purge();
    lastReply_ = Connection().ReadAll();  // late input of an earlier exchange
    lastReply_ = Exchange(kReadValuesCommand);

    // The four numbers must be taken in this order, since each call removes its number from the
    // front of the reply.
    cadence = Held(ParseNextNumber(lastReply_), lastCadence_);
    const int pulse = FilterPulse(ParseNextNumber(lastReply_));
    // The pulse does not go through Held: a filtered 0 shows at once, and a negative result keeps
    // the last value.
    heartRate = pulse >= 0 ? (lastHeartRate_ = pulse) : lastHeartRate_;
    power = Held(Flywheel(ParseNextNumber(lastReply_)), lastPower_);
    force = Held(Flywheel(ParseNextNumber(lastReply_)), lastForce_);
}

int TesvalInterfaceV11::ParseNextNumber(std::string& text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t start = 0;
    while (start < text.size() && !isDigit(text[start])) ++start;
    text.erase(0, start);
    if (text.empty()) return -1;
    size_t end = 0;
    while (end < text.size() && isDigit(text[end])) ++end;
    int value = -1;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + end, value);
    // A run of digits too large for int counts as -1 but is still removed below, so the next call
    // starts at the following number.
    if (ec != std::errc() || stop != text.data() + end) value = -1;
    // The digits and the character after them are used up, so a missing number reads as -1.
    text.erase(0, std::min(end + 1, text.size()));
    return value;
}
