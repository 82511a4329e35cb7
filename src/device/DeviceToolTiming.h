#pragma once
#include <chrono>
#include <functional>

// The pauses of the device tools (command-mode reset, command type,
// calibration, terminal). The defaults are what the ergometer needs; tests
// install shorter ones so that a reboot wait does not take ten seconds.
struct DeviceToolTiming {
    using ms = std::chrono::milliseconds;

    // How long one read of the command-mode reset waits for bytes before it
    // looks at the port again.
    ms resetPoll{15};
    // From the last write of a new command type to the stop of the reading thread.
    ms sendPause{100};
    // The ergometer restarts after "reboot": rebootSteps waits of rebootStep each.
    ms rebootStep{1000};
    int rebootSteps = 10;
    // Calibration: rounds of a pause and a read of what the ergometer said.
    ms calibrationRound{50};
    int calibrationRounds = 70;
    // Terminal: the pause between "id\r" and its reply, how often it is tried,
    // and how often what has arrived is shown.
    ms terminalIdPause{50};
    int terminalTries = 10;
    ms terminalPoll{300};

    // How a calibration round's pause is spent; empty: the calling thread sleeps.
    // A test steps the rounds through it.
    std::function<void(ms)> pause;
    void Pause(ms duration) const;

    static DeviceToolTiming Current();
    static void SetCurrent(const DeviceToolTiming& timing);
};
