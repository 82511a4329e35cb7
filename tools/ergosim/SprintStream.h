#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ergosim/SprintOptions.h"

namespace ergosim {

// The byte stream of the sprint ergometer: eight-byte packets, a start byte
// (0x80 flywheel pulse, 0xE0 heart beat, 0xC0 start event) and the seven
// nibbles of a 28-bit stamp of its 57600 Hz clock, most significant first.
// The clock runs from the chosen value and wraps from 2^28 - 1 to 0. Pulses
// follow the cadence, 4.8384e7 / (52 x magnets x rpm) ticks apart (none at
// 0 rpm); beats follow the heart rate, 57600 x 60 / bpm ticks apart. Every
// CR received drops the load, and the start event follows after the delay.
//
// The simulator drives it from its own thread (Due, NextDue, OnReceived);
// the fault switches and DropLoadByHand may come from any thread.
class SprintStream {
public:
    using Clock = std::chrono::steady_clock;
    // A script's value at a moment.
    using ValueAt = std::function<int(Clock::time_point)>;

    static constexpr std::uint8_t kPulse = 0x80;
    static constexpr std::uint8_t kBeat = 0xE0;
    static constexpr std::uint8_t kEvent = 0xC0;
    static constexpr std::uint32_t kClockRange = 1u << 28;
    static constexpr int kTicksPerSecond = 57600;

    // `wake` tells the simulator's thread to look again (a manual drop).
    SprintStream(SprintOptions options, Clock::time_point start, std::function<void()> wake = {});

    // The packets due up to `now`, in the order of their stamps.
    std::string Due(Clock::time_point now, const ValueAt& cadence, const ValueAt& heartRate);
    // When Due next has something (at the latest a short poll, so that a script
    // leaving 0 is seen).
    Clock::time_point NextDue(Clock::time_point now) const;
    // Bytes from the program: each CR drops the load.
    void OnReceived(const std::string& bytes, Clock::time_point at);

    // The test leader pulls the load off by hand: the start event at once.
    void DropLoadByHand();
    // Noise: before a packet, with this chance, one random byte that is
    // neither flow-control byte (17, 19).
    void SetNoise(double chancePerPacket, unsigned seed = 1);
    // The next packet carries a byte above 15.
    void BreakNextPacket();
    // Hears and sends nothing while on, as a dead line: a CR drops no load, a
    // start event falls due unsent; the clock and the pedalling go on.
    void SetSilent(bool silent);

    std::uint32_t StampAt(Clock::time_point at) const;
    // The stamps of the start events sent so far.
    std::vector<std::uint32_t> EventStamps() const;

    static std::string Packet(std::uint8_t kind, std::uint32_t value);

private:
    double TicksAt(Clock::time_point at) const;
    Clock::time_point TimeAt(double ticks) const;
    std::uint32_t Stamp(double ticks) const;

    struct Due_ {
        double ticks;
        std::uint8_t kind;
    };
    // Appends the periodic packets of one kind due up to nowTicks.
    void Periodic(std::optional<double>& next, double nowTicks, const ValueAt& rate, double ticksPerUnit,
                  std::uint8_t kind, std::vector<Due_>& due) const;
    std::uint8_t NoiseByte();

    mutable std::mutex mutex_;
    const SprintOptions options_;
    const Clock::time_point start_;
    std::function<void()> wake_;
    std::optional<double> nextPulse_, nextBeat_;
    double lookedAt_ = 0;         // ticks of the last Due
    std::vector<double> events_;  // start events due, in ticks since the start
    std::vector<std::uint32_t> sentEvents_;
    double noise_ = 0;
    unsigned noiseState_ = 1;
    bool breakNext_ = false;
    bool silent_ = false;
};

}  // namespace ergosim
