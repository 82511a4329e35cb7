#pragma once
// Stored samples of a stepped test written as one sample per stage end: a
// stage's heart rate is taken from the seconds of its last 15 that read one,
// so each sample is repeated over those 15 seconds, as a run records them.
#include <vector>

#include "data/TestParams.h"

// `stageEnds` newest first; the samples come back newest first too.
inline std::vector<TestParams::TestData> OverStageWindows(
    const std::vector<TestParams::TestData>& stageEnds) {
    std::vector<TestParams::TestData> samples;
    for (const TestParams::TestData& end : stageEnds) {
        for (int s = end.Second; s > end.Second - 15 && s >= 0; --s) {
            TestParams::TestData sample = end;
            sample.Second = s;
            samples.push_back(sample);
        }
    }
    return samples;
}
