/*
 * Turns elapsed steady time into the bytes of the packets that have fallen due. Moments are held
 * as fractional ticks since start_ and become wrapped integer stamps when Due writes a packet.
 * Received CRs and manual drops enter the sorted queue events_, while Periodic derives pulses and
 * beats from the rate scripts; Due merges the three by time and then applies the fault switches.
 * Successive calls of Due need moments that do not go backwards, because lookedAt_ remembers where
 * the last one ended.
 */
#include "ergosim/SprintStream.h"

#include <algorithm>
#include <cmath>

namespace ergosim {

namespace {

// 60 s x 57600 ticks x 14 pedal teeth / 52 flywheel teeth, per magnet and rpm.
constexpr double kPulseTicks = 4.8384e7 / 52;
// At 150 bpm a beat follows after 3456000 / 150 = 23040 ticks, which is 0.4 s.
constexpr double kBeatTicks = 60.0 * SprintStream::kTicksPerSecond;
// How often the stream looks at a script that stands at 0.
constexpr auto kIdlePoll = std::chrono::milliseconds(20);
// The same 20 ms as kIdlePoll, in ticks (1152); change both together.
constexpr double kIdlePollTicks = 0.02 * SprintStream::kTicksPerSecond;
// A value byte no packet can hold.
constexpr char kBrokenByte = 0x7F;

}  // namespace

SprintStream::SprintStream(SprintOptions options, Clock::time_point start, std::function<void()> wake)
    : options_(options), start_(start), wake_(std::move(wake)) {}

double SprintStream::TicksAt(Clock::time_point at) const {
    return std::chrono::duration<double>(at - start_).count() * kTicksPerSecond;
}

SprintStream::Clock::time_point SprintStream::TimeAt(double ticks) const {
    return start_ + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(ticks / kTicksPerSecond));
}

std::uint32_t SprintStream::Stamp(double ticks) const {
    // A moment before the start counts as tick 0. The 64-bit sum is reduced afterwards: clock
    // start 268435455 plus 2 ticks gives stamp 1.
    const auto elapsed = static_cast<std::uint64_t>(std::max(0.0, std::floor(ticks)));
    return static_cast<std::uint32_t>((options_.clockStart + elapsed) % kClockRange);
}

std::uint32_t SprintStream::StampAt(Clock::time_point at) const { return Stamp(TicksAt(at)); }

std::string SprintStream::Packet(std::uint8_t kind, std::uint32_t value) {
    std::string packet(1, static_cast<char>(kind));
    // Shifts 24 down to 0 give seven nibbles: 23040 is 0x5A00 and goes out as 0, 0, 0, 5, 10, 0,
    // 0.
    for (int shift = 24; shift >= 0; shift -= 4) packet += static_cast<char>((value >> shift) & 0xF);
    return packet;
}

void SprintStream::Periodic(std::optional<double>& next, double nowTicks, const ValueAt& rate,
                            double ticksPerUnit, std::uint8_t kind, std::vector<Due_>& due) const {
    // The caller holds mutex_. The search for movement begins where the last Due ended, so a
    // script that left 0 between two calls is still noticed.
    double from = lookedAt_;
    for (;;) {
        // Standing still: the first event follows one interval after the script
        // left 0, found to the poll's step.
        for (double at = from; !next && at <= nowTicks; at += kIdlePollTicks) {
            const int value = rate(TimeAt(at));
            if (value > 0) next = at + ticksPerUnit / value;
        }
        if (!next) return;
        while (*next <= nowTicks) {
            const int value = rate(TimeAt(*next));
            if (value <= 0) {
                // The rate is 0 at the due moment, so this event is dropped and the search for new
                // movement resumes from that tick within the same call.
                from = *next;
                next.reset();
                break;
            }
            due.push_back({*next, kind});
            // The fraction is carried: the mean interval is exact.
            *next += ticksPerUnit / value;
        }
        if (next) return;
    }
}

std::string SprintStream::Due(Clock::time_point now, const ValueAt& cadence, const ValueAt& heartRate) {
    std::lock_guard lock(mutex_);
    const double nowTicks = TicksAt(now);
    std::vector<Due_> due;
    Periodic(nextPulse_, nowTicks, cadence, kPulseTicks / options_.magnets, kPulse, due);
    Periodic(nextBeat_, nowTicks, heartRate, kBeatTicks, kBeat, due);
    // Set after both Periodic calls, since both search from the old value.
    lookedAt_ = nowTicks;
    const auto firstLater = std::upper_bound(events_.begin(), events_.end(), nowTicks);
    for (auto it = events_.begin(); it != firstLater; ++it) due.push_back({*it, kEvent});
    events_.erase(events_.begin(), firstLater);
    // The sort is stable: on equal ticks a pulse precedes a beat, and a beat a start event.
    std::stable_sort(due.begin(), due.end(), [](const Due_& a, const Due_& b) { return a.ticks < b.ticks; });

    std::string bytes;
    for (const Due_& d : due) {
        // Skipped packets are consumed, so no backlog follows a silence. They neither enter
        // sentEvents_ nor use up breakNext_.
        if (silent_) continue;
        const std::uint32_t stamp = Stamp(d.ticks);
        if (d.kind == kEvent) sentEvents_.push_back(stamp);
        if (noise_ > 0) {
            noiseState_ = noiseState_ * 1103515245u + 12345u;
            // A chance of 0.25 accepts the remainders 0 to 249999.
            if ((noiseState_ >> 8) % 1000000 < noise_ * 1000000) bytes += static_cast<char>(NoiseByte());
        }
        std::string packet = Packet(d.kind, stamp);
        if (breakNext_) {
            packet[4] = kBrokenByte;
            breakNext_ = false;
        }
        bytes += packet;
    }
    return bytes;
}

std::uint8_t SprintStream::NoiseByte() {
    noiseState_ = noiseState_ * 1103515245u + 12345u;
    const auto byte = static_cast<std::uint8_t>(noiseState_ >> 16);
    return byte == 17 || byte == 19 ? byte + 1 : byte;
}

SprintStream::Clock::time_point SprintStream::NextDue(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    Clock::time_point next = now + kIdlePoll;
    for (const auto& ticks : {nextPulse_, nextBeat_})
        if (ticks) next = std::min(next, TimeAt(*ticks));
    if (!events_.empty()) next = std::min(next, TimeAt(events_.front()));
    return next;
}

void SprintStream::OnReceived(const std::string& bytes, Clock::time_point at) {
    std::lock_guard lock(mutex_);
    if (silent_) return;
    const double when = TicksAt(at + options_.startDelay);
    for (const char c : bytes)
        if (c == '\r') events_.insert(std::upper_bound(events_.begin(), events_.end(), when), when);
}

void SprintStream::DropLoadByHand() {
    {
        std::lock_guard lock(mutex_);
        const double when = TicksAt(Clock::now());
        events_.insert(std::upper_bound(events_.begin(), events_.end(), when), when);
    }
    // Called after the lock is released: mutex_ is not recursive, and a callback that asked for
    // NextDue would otherwise block.
    if (wake_) wake_();
}

void SprintStream::SetNoise(double chancePerPacket, unsigned seed) {
    std::lock_guard lock(mutex_);
    noise_ = chancePerPacket;
    noiseState_ = seed;
}

void SprintStream::BreakNextPacket() {
    std::lock_guard lock(mutex_);
    breakNext_ = true;
}

void SprintStream::SetSilent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

std::vector<std::uint32_t> SprintStream::EventStamps() const {
    std::lock_guard lock(mutex_);
    return sentEvents_;
}

}  // namespace ergosim
