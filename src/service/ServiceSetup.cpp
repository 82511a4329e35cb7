/*
 * Reads the ergometer's setup into ServiceSetupValues and writes back what the user changed. Each
 * reply is turned into a choice index, a number or a text, with a fallback for a reply that cannot
 * be read. SaveServiceSetup compares the controls with `known`, sends only the differences and
 * updates `known` along the way, so a second save of the same choices has nothing left to compare
 * as changed. Both report progress through `step`, whether or not a value was sent.
 */
#include "service/ServiceSetup.h"

#include <cmath>

#include "service/DeviceReplies.h"
#include "service/TesvalInterface.h"

namespace {

// -1 stands for a reply that is neither "0" nor "1"; SaveServiceSetup does not write a negative
// choice of weight or distance.
int Choice(const std::string& reply) {
    const std::string text = ReplyText(reply);
    return text == "0" ? 0 : text == "1" ? 1 : -1;
}

// ("off","off") -> `bothOff`; ("on","off") -> 0; any other pair -> 1.
int PairChoice(TesvalInterface& ergometer, const char* perBeat, const char* metronome, int bothOff) {
    const std::string beat = ReplyText(ergometer.SendCommand(perBeat));
    const std::string metro = ReplyText(ergometer.SendCommand(metronome));
    if (beat == "off" && metro == "off") return bothOff;
    if (beat == "on" && metro == "off") return 0;
    return 1;
}

// Both are switched off first, so changing from one to the other never asks for both on at once.
// Any choice but 0 and 1 leaves both off, which suits the -1 and the 2 that PairChoice gives for
// that state.
void WritePair(TesvalInterface& ergometer, const char* perBeat, const char* metronome, int choice) {
    ergometer.SendSetting(perBeat, "off");
    ergometer.SendSetting(metronome, "off");
    if (choice == 0) ergometer.SendSetting(perBeat, "on");
    if (choice == 1) ergometer.SendSetting(metronome, "on");
}

int TypedInteger(const std::string& text, int fallback) { return ReplyInteger(text).value_or(fallback); }

}  // namespace

// The hundredths come from the two characters after the separator, not from the float, whose
// binary rounding could shift them: "1.25" gives 1 and 25. Either "." or "," separates; without
// one the hundredths are 0, and without a readable number the whole part is 1.
void SplitCycleConstant(const std::string& reply, int& whole, int& hundredths) {
    const std::string text = ReplyText(reply);
    const size_t separator = text.find_first_of(".,");
    const std::optional<float> value = ReplyDecimal(text);
    whole = value ? static_cast<int>(std::trunc(*value)) : 1;
    hundredths = separator == std::string::npos ? 0 : TypedInteger(text.substr(separator + 1, 2), 0);
}

ServiceSetupValues ReadServiceSetup(TesvalInterface& ergometer, const std::function<void()>& step) {
    ServiceSetupValues v;
    v.weight = Choice(ergometer.SendCommand("env weight"));
    step();
    v.distance = Choice(ergometer.SendCommand("env miles"));
    step();
    v.led = PairChoice(ergometer, "ledbpm", "ledmet", -1);
    // Two steps, one for each of the two queries PairChoice sent; the whole read makes 13.
    step(), step();
    v.buzzer = PairChoice(ergometer, "buzbpm", "buzmet", 2);
    step(), step();
    v.bel = PairChoice(ergometer, "belbpm", "belmet", -1);
    step(), step();
    v.alarm = ReplyText(ergometer.SendCommand("bpmala"));
    step();
    v.pedalReference = ReplyInteger(ergometer.SendCommand("rpmref")).value_or(65);
    step();
    v.pedalMinimum = ReplyInteger(ergometer.SendCommand("rpmmin")).value_or(30);
    step();
    const std::string constant = ergometer.GetEnv("env cykelk");
    v.cycleConstant = ReplyDecimal(constant).value_or(1.0f);
    SplitCycleConstant(constant, v.cycleWhole, v.cycleHundredths);
    step();
    v.maxDeviation = ReplyInteger(ergometer.GetEnv("env bpmdevi")).value_or(5);
    step();
    return v;
}

ServiceSetupValues SaveServiceSetup(TesvalInterface& ergometer, const ServiceSetupControls& c,
                                    ServiceSetupValues& known, const std::function<void()>& step) {
    if (c.weight >= 0 && c.weight != known.weight) {
        ergometer.SetEnv("weight", std::to_string(c.weight));
        known.weight = c.weight;
    }
    step();
    if (c.distance >= 0 && c.distance != known.distance) {
        ergometer.SetEnv("miles", std::to_string(c.distance));
        known.distance = c.distance;
    }
    step();
    const std::pair<int ServiceSetupValues::*, std::pair<const char*, const char*>> pairs[] = {
        {&ServiceSetupValues::led, {"ledbpm", "ledmet"}},
        {&ServiceSetupValues::buzzer, {"buzbpm", "buzmet"}},
        {&ServiceSetupValues::bel, {"belbpm", "belmet"}},
    };
    const int chosen[] = {c.led, c.buzzer, c.bel};
    for (size_t i = 0; i < 3; ++i) {
        // Unlike weight and distance, a negative choice is written here, because it means both
        // off. A pair counts as one step when saving, so a save makes 10 steps where a read makes
        // 13.
        if (chosen[i] != known.*pairs[i].first) {
            WritePair(ergometer, pairs[i].second.first, pairs[i].second.second, chosen[i]);
            known.*pairs[i].first = chosen[i];
        }
        step();
    }
    // Any known text but "on" counts as off, so an unreadable reply with the alarm unticked sends
    // nothing.
    if (c.alarm != (known.alarm == "on")) {
        known.alarm = c.alarm ? "on" : "off";
        ergometer.SendSetting("bpmala", known.alarm);
    }
    step();
    // Text that is no number becomes 65, and that is sent if the ergometer's known value differs.
    const int reference = TypedInteger(c.pedalReference, 65);
    if (reference != known.pedalReference) {
        ergometer.SendSetting("rpmref", std::to_string(reference));
        known.pedalReference = reference;
    }
    step();
    const int minimum = TypedInteger(c.pedalMinimum, 30);
    if (minimum != known.pedalMinimum) {
        ergometer.SendSetting("rpmmin", std::to_string(minimum));
        known.pedalMinimum = minimum;
    }
    step();
    // The second field counts hundredths and is not a string of decimals: 1 and 5 make 1.05, not
    // 1.5.
    const float constant = static_cast<float>(TypedInteger(c.cycleWhole, 1)) +
                           static_cast<float>(TypedInteger(c.cycleHundredths, 0)) * 0.01f;
    if (constant != known.cycleConstant) {
        known.cycleConstant = constant;
        const std::string written = FixedTwoDecimals(constant);
        // Splitting the very text that is sent keeps the known whole and hundredths in step with
        // what the ergometer receives.
        SplitCycleConstant(written, known.cycleWhole, known.cycleHundredths);
        ergometer.SetEnv("cykelk", written);
    }
    step();
    const int deviation = TypedInteger(c.maxDeviation, 5);
    if (deviation != known.maxDeviation) {
        ergometer.SetEnv("bpmdevi", std::to_string(deviation));
        known.maxDeviation = deviation;
    }
    step();
    return known;
}

// Stores a value from 0 to 99 and returns true. Outside that range it moves `whole` by one, wraps
// the hundredths and returns false: from 1.00, a proposed -1 gives 0 and 99; from 1.99, a proposed
// 100 gives 2 and 0. The size of the overshoot is not carried over, and `whole` has no limit here.
bool CarryHundredths(int proposed, int& whole, int& hundredths) {
    if (proposed < 0) {
        hundredths = 99;
        --whole;
        return false;
    }
    if (proposed >= 100) {
        hundredths = 0;
        ++whole;
        return false;
    }
    hundredths = proposed;
    return true;
}
