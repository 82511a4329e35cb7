#pragma once
// The metronome cadence items of the test dialogs: 50, 60, 70 and 80 rpm,
// then "Custom:" with its own up-down.
namespace cadence_choice {

inline constexpr int kCadences[] = {50, 60, 70, 80};
inline constexpr int kCustomItem = 4;

// The item that shows `rpm`; any other cadence is the custom item.
inline int ItemOf(int rpm) {
    for (int i = 0; i < kCustomItem; ++i)
        if (rpm == kCadences[i]) return i;
    return kCustomItem;
}

// The cadence of an item; the custom item and no selection take the up-down's.
inline int CadenceOf(int item, int customRpm) { return item >= 0 && item < kCustomItem ? kCadences[item] : customRpm; }

}  // namespace cadence_choice
