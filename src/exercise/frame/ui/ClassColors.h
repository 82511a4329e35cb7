#pragma once
// Colour of each fitness class 0 (no class) to 7, as the analysis windows show it.
#include <QColor>
#include <array>

inline const std::array<QColor, 8> ClassColors = {
    QColor(0x80, 0x00, 0x80),  // purple
    QColor(0x80, 0x80, 0x80),  // gray
    QColor(0x80, 0x80, 0x00),  // olive
    QColor(0x00, 0x80, 0x00),  // green
    QColor(0x00, 0x80, 0x80),  // teal
    QColor(0x00, 0x00, 0xFF),  // blue
    QColor(0x00, 0x00, 0x80),  // navy
    QColor(0x00, 0x00, 0x00),  // black
};
