/*
 * Every second tick advances the clock; equality reports expiry once per shown suggestion.
 */
#include "multi/PanelSeconds.h"

bool PanelSeconds::Tick() {
    halfTick_ = !halfTick_;
    if (halfTick_) return false;
    ++seconds_;
    return seconds_ - shownAt_ == kSuggestionSeconds;
}
