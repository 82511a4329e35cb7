/*
 * Formats seconds as clock text, leaving out the hours while they are zero: 754 gives "12:34" and
 * 3725 gives "01:02:05".
 */
#include "exercise/frame/ElapsedTimeText.h"

namespace {

std::string TwoDigits(std::uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string FormatSeconds(std::uint64_t seconds) {
    const std::uint64_t hours = seconds / 3600;
    const std::string minutesAndSeconds = TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
    return hours == 0 ? minutesAndSeconds : TwoDigits(hours) + ":" + minutesAndSeconds;
}
