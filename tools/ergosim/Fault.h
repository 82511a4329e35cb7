#pragma once
// The line faults the simulator can switch on during a run, and the command
// line's plan for them ("--fault silent@60-90").
#include <optional>
#include <string>

namespace ergosim {

class Simulator;

enum class Fault {
    Disconnect,  // the line hangs up for good
    Silent,      // the ergometer hears and says nothing
    Endless,     // digits without a line end, whatever is asked
    Random,      // every command is answered by random bytes
};

// Switches the fault on or off. A disconnect cannot be switched off.
void SwitchFault(Simulator& sim, Fault fault, bool on);

// "MODE@SECONDS" or "MODE@FROM-UNTIL": the fault from that second of the
// simulator's run on, until the second given (none: for good).
struct FaultPlan {
    Fault fault = Fault::Silent;
    int from = 0;
    std::optional<int> until;
};
// nullopt on a malformed text, an unknown mode, an end not after the start,
// or an end for a disconnect.
std::optional<FaultPlan> ParseFaultPlan(const std::string& text);

}  // namespace ergosim
