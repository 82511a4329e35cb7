#pragma once
// Reading the age ranges of the three maximal-heart-rate formulas from the
// settings dialog's fields, and checking them before they are stored.
#include <array>
#include <string>

struct MaxHrRangeField {
    bool ticked = false;
    std::string low;
    std::string high;  // "H" for the highest age possible
};

struct MaxHrRangeCheck {
    enum Result { Ok, NothingTicked, UseH, AgeNotNumber, Overlap, NotAll };
    Result result = Ok;
    // F1 low, F1 high, F2 low, F2 high, F3 low, F3 high; valid for Ok.
    std::array<int, 6> ages{};
};

inline constexpr int kHighestAge = 999;

// An unticked formula gives -1/-1; a range that ends below its start has its
// start set to -1, so it does not count.
MaxHrRangeCheck CheckMaxHrRangeFields(const std::array<MaxHrRangeField, 3>& fields);

// The fields for stored ranges: ticked when low >= 0 and high > 0, with 999 written "H".
MaxHrRangeField MaxHrFieldFor(int low, int high);
