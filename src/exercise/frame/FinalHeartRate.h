#pragma once
// The heart rate a test ended with, as the manual and custom analyses show it.
// A chest belt that lost contact in the last seconds reads 0 there; the last
// heart rate read is still the final one, as long as it is recent enough to
// stand for the end of the test.
#include <optional>
#include <span>

#include "data/TestParams.h"

// The heart rate of the newest sample that read one (above 0), when that
// sample lies within the test's last 15 seconds, counted back from its newest
// sample; none otherwise. The samples may come in any order.
std::optional<int> FinalHeartRate(std::span<const TestParams::TestData> samples);
