/*
 * Sends single queries to the ergometer and turns the replies into numbers, with a fallback.
 */
#include "service/SmallDeviceRules.h"

#include "service/DeviceReplies.h"
#include "service/ServiceSettings.h"
#include "service/TesvalInterface.h"

float PendulumReading(TesvalInterface& ergometer, int flywheel) {
    // Only a factor of 1 leaves the fallback at exactly -999.
    return ReplyDecimal(ergometer.SendCommand("kp")).value_or(-999.0f) * FlywheelFactor(flywheel);
}

int EnvInteger(TesvalInterface& ergometer, const std::string& query, int fallback) {
    return ReplyInteger(ergometer.GetEnv(query)).value_or(fallback);
}
