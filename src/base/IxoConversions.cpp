#include "base/IxoConversions.h"

int CIxoConversions::FeetInchesToCm(int feet, int inches) {
    const int totalInches = feet * 12 + inches;
    const float cm = static_cast<float>(totalInches * 2.545);
    return static_cast<int>(cm);
}

void CIxoConversions::CmToFeetInches(int cm, int& feet, int& inches) {
    feet = static_cast<int>(cm * 0.0328083989501312331L);
    inches = static_cast<int>((cm - feet * 30.48L) * 0.39370078740157477L + 0.5L);
    if (inches == 12) {
        ++feet;
        inches = 0;
    }
}

namespace {

std::string TwoDigits(unsigned int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::string CIxoConversions::SecondsToClockText(unsigned int seconds) {
    const unsigned int wholeMinutes = (seconds - seconds % 60) / 60;
    const unsigned int hours = wholeMinutes / 60;
    const unsigned int minutes = wholeMinutes % 60;
    std::string text = hours != 0 ? TwoDigits(hours) + ":" + TwoDigits(minutes) : std::to_string(minutes);
    return text + ":" + TwoDigits(seconds % 60);
}
