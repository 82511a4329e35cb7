#include "device/Flywheel.h"

#include <limits>

#include "config/Settings.h"

namespace Flywheel {

namespace {
constexpr double kFactor10 = 1.42857;
constexpr double kInverse10 = 0.7000007000007;
}  // namespace

int Setting() { return Settings::Instance().GetFlywheelMax(); }

unsigned CommandWatts(unsigned watts, int setting) {
    if (setting == 10) return static_cast<unsigned>(watts * kInverse10);
    if (setting == 14) return watts / 2;
    return watts;
}

double CommandForce(float force, int setting) {
    if (setting == 10) return force * kInverse10;
    if (setting == 14) return force * 0.5;
    return force;
}

double ReadingFactor(int setting) {
    if (setting == 10) return kFactor10;
    if (setting == 14) return 2.0;
    return 1.0;
}

int ScaleReading(int value, int setting) { return TruncateToInt(value * ReadingFactor(setting)); }

int TruncateToInt(double value) {
    // Out-of-range conversions are undefined; a reading that large is noise anyway.
    if (!(value > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(value < 2147483648.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace Flywheel
