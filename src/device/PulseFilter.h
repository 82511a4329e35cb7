#pragma once
// Heart-rate readings that jump by 15 bpm or more from the last accepted one
// are replaced by it; the tenth jump in a row is accepted, so a real change
// gets through after a few seconds while a single stray count never does.
// The first reading, with nothing to compare it to, is accepted as it is: a
// new connection shows the heart rate at once, not nine zeros.
class PulseFilter {
public:
    int Filter(int pulse) {
        // In 64 bits: a wild reading from a damaged line must not overflow.
        const long long d = static_cast<long long>(lastAccepted_) - pulse;
        if (primed_ && (d >= 15 || d <= -15) && ++rejectedJumps_ < 10) return lastAccepted_;
        lastAccepted_ = pulse;
        rejectedJumps_ = 0;
        primed_ = true;
        return pulse;
    }
    // Forgets the last accepted value: the next reading is taken as it comes.
    void Reset() { *this = PulseFilter(); }

private:
    int lastAccepted_ = 0;
    int rejectedJumps_ = 0;
    bool primed_ = false;
};
