#include "device/Flywheel.h"

#include "app/Settings.h"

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

int ScaleReading(int value, int setting) {
    if (setting == 14) return value * 2;
    return static_cast<int>(value * ReadingFactor(setting));
}

}  // namespace Flywheel
