#pragma once
#include <string>

class TesvalInterface;

// The pendulum's current reading: "kp" times the flywheel factor, -999 times
// it when the reply is no number with either separator.
float PendulumReading(TesvalInterface& ergometer, int flywheel);

// An "env" reply as a whole number; `fallback` for "Not Defined!!!" or no number.
int EnvInteger(TesvalInterface& ergometer, const std::string& query, int fallback);
