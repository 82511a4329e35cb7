#pragma once
#include <chrono>
#include <cstddef>
#include <functional>

// Every time-out, cap and pause of the service tool's serial exchanges. The
// defaults are what the ergometer's firmware is built for; tests install
// shorter ones, and the window installs a pause that keeps it painting.
struct ServiceTiming {
    using ms = std::chrono::milliseconds;

    // A reply ends when no byte arrives for this long.
    ms readSilence{202};
    // A reply that grows past either cap is dropped as unreadable, so a
    // device that never falls silent cannot hold the tool.
    std::size_t replyByteCap = 4096;
    ms replyTimeCap{2000};
    // Writes and the output drain give up after perByte * bytes + constant
    // (a line held by XOFF must not block the tool for ever).
    ms writePerByte{1};
    ms writeConstant{200};

    ms envPause{10};       // before SetEnv, GetEnv, GetEnvListing, SendSetting
    ms listingPause{500};  // between "env" and reading the listing
    ms getIdPause{1000};   // after each "id" of GetId
    ms detectIdPause{200}; // after each "id" of the model detection
    ms modemPause{500};    // after "AT" of the modem test
    ms rebootStep{1000};   // each of the ten waits while the ergometer restarts
    ms calibrationPass{50}; // before each read of the calibration run
    ms terminalIdPause{50}; // after the terminal's "id"
    ms terminalPoll{300};   // between the terminal's reads
    ms resetPoll{10};       // the longest wait of one pass of the command-mode reset
    ms resetSendPause{100}; // between writing the new command type and stopping the reset

    // How a pause is spent; empty: the calling thread sleeps.
    std::function<void(ms)> pause;

    ms WriteWait(std::size_t bytes) const { return writePerByte * static_cast<long>(bytes) + writeConstant; }
    void Pause(ms duration) const;

    static const ServiceTiming& Current();
    static void SetCurrent(const ServiceTiming& timing);
};
