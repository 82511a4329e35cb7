/*
 * Formats one cell of the protocol list, choosing the text by column and writing phases in one
 * common form.
 */
#include "exercise/protocols/RampProtocolCells.h"

#include "data/IxoProtocols.h"

namespace {

// A workload of 25 for 60 s reads "25 W / 60 s" when the unit text is "W".
std::string Phase(int workload, int seconds, const RampProtocolTexts& texts) {
    return std::to_string(workload) + " " + texts.watt + " / " + std::to_string(seconds) + " s";
}

}  // namespace

std::string RampProtocolCell(const CIxoRampProtocol& p, int column, int testCount, const RampProtocolTexts& texts) {
    switch (column) {
        case 0: return p.Name;
        case 1: return std::to_string(testCount);
        case 2: return p.Warmup ? Phase(p.WarmupWorkload, p.WarmupDuration, texts) : texts.off;
        case 3: return Phase(p.StepWorkload, p.StepDuration, texts);
        case 4: return p.Cooldown ? Phase(p.CooldownWorkload, p.CooldownDuration, texts) : texts.off;
        default: return {};
    }
}
