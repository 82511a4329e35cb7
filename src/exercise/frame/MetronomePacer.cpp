#include "exercise/frame/MetronomePacer.h"

#include <cstdlib>

unsigned MetronomePacer::BeatIntervalMs(unsigned rpm) {
    if (rpm == 0) return 0;
    return static_cast<unsigned>(60.0 / rpm * 500.0);
}

int MetronomePacer::DeviationLevel(int deviation) {
    const int magnitude = std::abs(deviation);
    const int level = magnitude >= 16 ? 4 : magnitude >= 8 ? 3 : magnitude >= 4 ? 2 : magnitude >= 2 ? 1 : 0;
    return deviation < 0 ? -level : level;
}

int MetronomePacer::Beat() {
    const int level = DeviationLevel(actual_ - static_cast<int>(target_));
    if (level < position_)
        --position_;
    else if (level > position_)
        ++position_;
    return position_;
}
