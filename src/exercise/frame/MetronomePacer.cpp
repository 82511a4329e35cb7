#include "exercise/frame/MetronomePacer.h"

#include <algorithm>
#include <cstdlib>

unsigned MetronomePacer::BeatIntervalMs(unsigned rpm) {
    if (rpm == 0) return 0;
    return static_cast<unsigned>(60.0 / rpm * 500.0);
}

int MetronomePacer::DeviationLevel(int deviation, int maxLevel) {
    const int magnitude = std::abs(deviation);
    const int level = magnitude >= 16 ? 4 : magnitude >= 8 ? 3 : magnitude >= 4 ? 2 : magnitude >= 2 ? 1 : 0;
    const int lit = std::min(level, maxLevel);
    return deviation < 0 ? -lit : lit;
}

int MetronomePacer::Beat() {
    const int level = DeviationLevel(actual_ - static_cast<int>(target_), maxLevel_);
    if (level < position_)
        --position_;
    else if (level > position_)
        ++position_;
    return position_;
}
