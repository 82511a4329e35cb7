#pragma once
// The settings dialog that opens a multi-ergometer test: the kind, the options
// and the ticked ergometer ports. The dialog stores the [Multi] settings itself.
#include <string>
#include <vector>

#include "multi/MultiTestKind.h"

struct MultiChoice {
    // The ticked rows in row order: port names ("COM" and a number) and the
    // rows' device names.
    std::vector<std::string> ports;
    std::vector<std::string> devices;
    MultiTestKind kind = MultiTestKind::Astrand;
    bool cooldown = false;
    bool borg = false;
    int metronome = 50;  // rpm
    int manualMode = 0;  // a ManualModeIndex
    bool separateWindows = true;
};

class MultiSettingsChoice {
public:
    virtual ~MultiSettingsChoice() = default;
    // Shows the dialog modally and fills `choice` from it; false when it was
    // cancelled.
    virtual bool Ask(MultiChoice& choice) = 0;
};
