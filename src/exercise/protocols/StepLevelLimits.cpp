#include "exercise/protocols/StepLevelLimits.h"

#include "exercise/protocols/CustomProtocol.h"

StepLevelLimits StepLevelLimits::Of(std::int32_t mode, int flywheelMax, std::uint32_t designMax) {
    switch (mode) {
        case CustomProtocol::Power:
        case CustomProtocol::Force:
            return {CustomProtocol::HighestLevel(mode), false};
        case CustomProtocol::OxygenTenthsLitre:
            return {CustomProtocol::HighestLevel(mode) / 10, true};
        case CustomProtocol::OxygenPerKg:
            // A heavier flywheel brakes more: the stored level may be higher.
            return {flywheelMax == 14 ? 400u : flywheelMax == 10 ? 300u : 200u, false};
        default:
            return {designMax, false};
    }
}

std::uint32_t StepLevelLimits::TenthsMax(std::uint32_t whole) const {
    if (!tenths) return 0;
    return whole >= wholeMax ? 0 : 9;
}

std::uint32_t StepLevelLimits::Level(std::uint32_t whole, std::uint32_t tenthsDigit) const {
    return tenths ? whole * 10 + tenthsDigit : whole;
}
