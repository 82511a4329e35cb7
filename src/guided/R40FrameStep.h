#pragma once
// What the frames of the R40E's stream do to the test the window follows.
// The ergometer announces a test only by its clock and its kind: a frame at
// test second 0 or 1 starts one, a frame of another kind turns the running
// test into that kind. Only a frame that holds a reading is believed: one
// without (a damaged field, a no-value pattern) may carry any time and kind,
// and taken as a start it would throw away every second measured so far.
//
// Within a running test a single frame that looks like a start is not
// believed either, even with a reading: it is held back until the next frame
// that holds one. When that frame's clock runs on from it (one or two seconds
// later) the ergometer started again, and the held frame is the new test's
// first second; otherwise it was a stray frame and goes. The test's own
// second 1 right after its second 0 is a second of it, no start.
#include <optional>
#include <string>
#include <vector>

#include "device/DataPacket.h"

enum class R40FrameStep {
    AskForStart,  // no test is running and the frame starts none
    Start,        // the ergometer starts a test, also again: everything of the one before goes
    NewKind,      // the running test turns into another kind, whose interpreter begins
    Sample,       // a second of the running test
    NoSample,     // a frame of the running test without a reading: no sample, and nothing else changes
    HeldBack,     // maybe a restart: nothing is shown or taken until the next frame with a reading
};

struct R40FrameTake {
    dataPacket frame;
    R40FrameStep step;
};

class R40FrameSteps {
public:
    // What the window does, in order, when `packet` arrives: one step of that
    // frame, after the start of a new test from the frame held back when
    // `packet` shows that it was a restart. `started`: a test is running, of
    // kind `runningKind`, as the window had it before this frame.
    std::vector<R40FrameTake> Take(const dataPacket& packet, bool started, const std::string& runningKind);
    // The data stopped, or the window takes no frame for now: a frame held back goes unused.
    void DropHeld() { held_.reset(); }
    bool Holding() const { return held_.has_value(); }

private:
    R40FrameStep StepOfReading(const dataPacket& packet, bool started, const std::string& runningKind);

    std::optional<dataPacket> held_;
    // The running test began at its second 0 and has taken no frame since, so a 0:01 is its second 1.
    bool atOwnSecondZero_ = false;
};
