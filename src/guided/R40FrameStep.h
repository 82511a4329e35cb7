#pragma once
// What the frames of the R40E's stream do to the test the window follows.
// The ergometer announces a test only by its clock and its kind: a frame at
// test second 0 or 1 starts one, a frame of another kind turns the running
// test into that kind. Only a frame that holds a reading is believed: one
// without (a damaged field, a no-value pattern) may carry any time and kind,
// and taken as a start it would throw away every second measured so far.
//
// Within a running test a frame joins only where the clock runs on: one or two
// seconds after the test's newest second, a second the stream missed allowed
// for. Any other frame is held back until the next frame that holds a reading,
// because one frame alone does not tell a stray frame (seen: a 0:00 with heart
// rate 0 in the middle of a test) from a restart or a skip of the stream. When
// the next frame runs on from the test, the held frame was stray and goes;
// when it runs on from the held frame, the ergometer's clock went there: ahead
// of the test the stream skipped seconds and both frames join, at or before
// the test's newest second the ergometer started again and the held frame
// begins the new test. Otherwise the held frame goes and the next one is
// judged in its place. So a test's seconds only ever grow.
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
    HeldBack,     // belongs nowhere yet: nothing is shown or taken until the next frame with a reading
};

struct R40FrameTake {
    dataPacket frame;
    R40FrameStep step;
};

class R40FrameSteps {
public:
    // What the window does, in order, when `packet` arrives: one step of that
    // frame, after the step of the frame held back when `packet` shows where
    // it belongs. `started`: a test is running, of kind `runningKind`, as the
    // window had it before this frame; it began with a Start given here.
    std::vector<R40FrameTake> Take(const dataPacket& packet, bool started, const std::string& runningKind);
    // The data stopped, or the window takes no frame for now: a frame held back goes unused.
    void DropHeld() { held_.reset(); }
    bool Holding() const { return held_.has_value(); }

private:
    void StartAt(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes);
    void Join(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes);

    std::optional<dataPacket> held_;
    // The newest second the running test took; the window's test runs only from a Start given here.
    int newestSecond_ = -1;
};
