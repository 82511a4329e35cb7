#pragma once
// What one tick of a running test returns to its window, and the message codes
// a test queues for its window.
#include <cstdint>

#include "data/TestParams.h"

namespace TestParams {

struct TickResult {
    TestData Data;  // the current sample
    Message Msg;    // code 0: no message, the value is meaningless
};

}  // namespace TestParams

// Each test kind's own documentation gives the exact values it sends.
struct TestMessageCode {
    enum : std::int32_t {
        None = 0,
        PowerLevelSet = 1,          // value: the workload now set by a protocol step
        NewWorkload = 2,            // value: the workload the test set itself
        ForceLevelSet = 3,          // value: the force level now set by a protocol step
        MinuteHeartRate = 4,        // value: heart rate for the window's heart-rate table
        WorkloadLocked = 5,
        NextLevelSuggestion = 6,
        TestPassed = 7,             // value: heart rate
        HeartRateAboveBand = 8,     // value: heart rate
        HeartRateBelowBand = 9,     // value: heart rate
        TestFailed = 10,            // also a stop by the user
        HeartRateNotSteady = 11,
        FinishAfterStage2 = 12,
        CooldownStarted = 13,
        CooldownFinished = 14,      // or target reached
        AutoKeepWorkload = 15,
        AutoProposeIncrease = 16,   // value: the increase
        AutoControlEnds = 17,
        AutoControlStarts = 18,
        AutoMaximumReached = 19,
        WarmupDone = 20,            // value: heart rate
        HeartRateAlarm = 21,
        WorkloadChangedAfterLock = 22,
        FirstSteadyCheckFailed = 23,
        PowerRaisedToMinimum = 24,
        // A stage without a heart rate kept its workload; value: that workload.
        WorkloadHeldWithoutHeartRate = 25,
        // A stage, level or steady-state heart rate could not be taken: fewer
        // than 10 of the last 15 seconds read one (Test::GetMeanHeartRate).
        // Nothing is decided from it; value 0.
        HeartRateMissing = 26,
    };
};
