#pragma once
// Heart-rate readings that jump by 15 bpm or more from the last accepted one
// are replaced by it; the tenth jump in a row is accepted, so a real change
// gets through after a few seconds while a single stray count never does.
class PulseFilter {
public:
    int Filter(int pulse) {
        // In 64 bits: a wild reading from a damaged line must not overflow.
        const long long d = static_cast<long long>(lastAccepted_) - pulse;
        if ((d >= 15 || d <= -15) && ++rejectedJumps_ < 10) return lastAccepted_;
        lastAccepted_ = pulse;
        rejectedJumps_ = 0;
        return pulse;
    }

private:
    int lastAccepted_ = 0;
    int rejectedJumps_ = 0;
};
