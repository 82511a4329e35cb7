#pragma once
#include <string>
#include <string_view>

// Serial ports are named "COM" + a number everywhere in the program: in
// Settings.ini, in the multi-ergometer list, in the machine's port list.

// The highest number a port list, Settings and $TESVAL_PORTS give.
inline constexpr int kLastComPortNumber = 255;

// n of "COMn" in any letter case with up to seven digits; 0 for anything else.
inline int ComPortNumber(std::string_view name) {
    if (name.size() < 4 || name.size() > 10) return 0;
    for (size_t i = 0; i < 3; ++i) {
        const char c = name[i];
        if (c != "COM"[i] && c != "com"[i]) return 0;
    }
    int n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

inline std::string ComPortName(int number) { return "COM" + std::to_string(number); }
