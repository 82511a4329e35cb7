#pragma once
// What one frame of the R40E's stream does to the test the window follows.
// The ergometer announces a test only by its clock and its kind: a frame at
// test second 0 or 1 starts one, a frame of another kind turns the running
// test into that kind. Only a frame that holds a reading is believed: one
// without (a damaged field, a no-value pattern) may carry any time and kind,
// and taken as a start it would throw away every second measured so far.
#include <string>

#include "device/DataPacket.h"

enum class R40FrameStep {
    AskForStart,  // no test is running and the frame starts none
    Start,        // the ergometer starts a test, also again: everything of the one before goes
    NewKind,      // the running test turns into another kind, whose interpreter begins
    Sample,       // a second of the running test
    NoSample,     // a frame of the running test without a reading: no sample, and nothing else changes
};

// `started`: a test is running, of kind `runningKind`.
R40FrameStep StepOfFrame(const dataPacket& packet, bool started, const std::string& runningKind);
