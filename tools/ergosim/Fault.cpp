/*
 * Turns the text of a fault plan into a checked FaultPlan, and switches a single fault on or off
 * in a Simulator. Parsing only fills in the plan: nothing here watches the clock, so the caller
 * has to call SwitchFault when the start comes and again when the end does.
 */
#include "ergosim/Fault.h"

#include <charconv>
#include <memory>

#include "ergosim/Profile.h"
#include "ergosim/Simulator.h"
#include "ergosim/SprintStream.h"

namespace ergosim {

namespace {

// Fast enough that the line never falls silent for the program's read wait.
constexpr int kEndlessBytesPerSecond = 200;

// Accepts a whole number from 0 up and nothing around it: from_chars skips no blanks and stops at
// the first other character, so "60s" fails the end check, while an empty text or a number too
// large for int sets ec.
std::optional<int> Seconds(const std::string& text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<Fault> FaultNamed(const std::string& name) {
    if (name == "disconnect") return Fault::Disconnect;
    if (name == "silent") return Fault::Silent;
    if (name == "endless") return Fault::Endless;
    if (name == "random") return Fault::Random;
    return std::nullopt;
}

}  // namespace

void SwitchFault(Simulator& sim, Fault fault, bool on) {
    switch (fault) {
        case Fault::Disconnect:
            if (on) sim.Disconnect();
            break;
        case Fault::Silent: {
            // The sprint ergometer's stream goes on under its own clock; a new
            // profile would start it again from the beginning.
            if (const std::shared_ptr<SprintStream> sprint = sim.Sprint()) {
                sprint->SetSilent(on);
                break;
            }
            // Only mute changes in this copy, so the profile's other settings carry over.
            Profile profile = sim.GetProfile();
            profile.mute = on;
            sim.SetProfile(profile);
            break;
        }
        case Fault::Endless: sim.SetEndlessStream(on ? kEndlessBytesPerSecond : 0); break;
        case Fault::Random: sim.SetRandomReplies(on); break;
    }
}

// "silent@60-90" is cut at '@' and then at '-', giving from 60 and until 90; "silent@60" leaves
// until unset.
std::optional<FaultPlan> ParseFaultPlan(const std::string& text) {
    const size_t at = text.find('@');
    if (at == std::string::npos) return std::nullopt;
    const auto fault = FaultNamed(text.substr(0, at));
    if (!fault) return std::nullopt;
    const std::string when = text.substr(at + 1);
    const size_t dash = when.find('-');
    FaultPlan plan;
    plan.fault = *fault;
    const auto from = Seconds(when.substr(0, dash));
    if (!from) return std::nullopt;
    plan.from = *from;
    if (dash != std::string::npos) {
        plan.until = Seconds(when.substr(dash + 1));
        // An open end such as "60-" fails here as well, because Seconds refuses the empty text.
        if (!plan.until || *plan.until <= plan.from || plan.fault == Fault::Disconnect) return std::nullopt;
    }
    return plan;
}

}  // namespace ergosim
