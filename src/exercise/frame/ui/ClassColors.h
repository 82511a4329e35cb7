#pragma once
// Colour of each fitness class 0 (no class) to 7, as the analysis windows show it.
#include <QColor>
#include <array>

#include "exercise/frame/ClassColorValues.h"

inline const std::array<QColor, 8> ClassColors = [] {
    std::array<QColor, 8> colours;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = QColor(static_cast<QRgb>(kClassColorValues[i]));
    return colours;
}();
