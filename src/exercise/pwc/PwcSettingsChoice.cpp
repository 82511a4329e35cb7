/*
 * Maps list positions of the settings dialog to fixed heart rates and watts.
 */
#include "exercise/pwc/PwcSettingsChoice.h"

#include <array>
#include <cstddef>

namespace {

template <std::size_t N>
int ValueAt(const std::array<int, N>& values, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. For targets, 1
    // gives 150 and 3 gives 0.
    return index >= 0 && static_cast<std::size_t>(index) < N ? values[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

namespace pwc_settings {

int TargetHeartRate(int itemIndex) { return ValueAt(std::array{130, 150, 170}, itemIndex); }
int IncreaseWatt(int itemIndex) { return ValueAt(std::array{15, 25, 50}, itemIndex); }
int StartWatt(int itemIndex) { return ValueAt(std::array{0, 25, 50, 100, 150}, itemIndex); }

}  // namespace pwc_settings
