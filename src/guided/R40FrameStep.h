#pragma once
// What the frames of the R40E's stream do to the test the window follows.
// The ergometer announces a test only by its clock and its kind: a frame at
// test second 0 or 1 starts one, a frame of another kind turns the running
// test into that kind. Only a frame that holds a reading is believed: one
// without (a damaged field, a no-value pattern) may carry any time and kind,
// and taken as a start it would throw away every second measured so far.
//
// Within a running test a frame joins at once only where the clock runs on: one
// or two seconds after the test's newest second, a second the stream missed
// allowed for. One frame alone does not tell a stray frame (seen: a 0:00 with
// heart rate 0 in the middle of a test) from a restart or from a stream that
// loses frames, so any other frame is held, of two kinds side by side, neither
// dropping the other:
// - a frame ahead of the test: the clock went on past a lost stretch. It joins
//   as soon as a later frame comes, which is then judged after it; an earlier
//   one takes its place. So a stream that loses frames in a row keeps every
//   frame it brings.
// - a run of frames at or before the test's newest second, each one or two
//   seconds after the one before: the ergometer may have started again. Three
//   of them are a restart and begin the new test; a frame that does not run on
//   begins the run anew, and a frame that joins the test drops it. So one or
//   two strays cost no measured second.
// With no test running, a run that began at 0:00 or 0:01 still starts the next
// test when the frame after it runs on (the window ended its test meanwhile).
// A test's seconds only ever grow.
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
    // frame, after the steps of the frames held back when `packet` shows where
    // they belong. `started`: a test is running, of kind `runningKind`, as the
    // window had it before this frame; it began with a Start given here.
    std::vector<R40FrameTake> Take(const dataPacket& packet, bool started, const std::string& runningKind);
    // The data stopped, or the window takes no frame for now: every frame held goes unused.
    void DropHeld();
    bool Holding() const { return ahead_.has_value() || !restart_.empty(); }

private:
    void StartAt(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes);
    // The run's first frame begins the test and the others join it.
    void StartRun(const std::vector<dataPacket>& run, std::string& kind, std::vector<R40FrameTake>& takes);
    void Join(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes);
    void Hold(const dataPacket& frame, std::vector<R40FrameTake>& takes);

    // A frame more than two seconds ahead of the running test.
    std::optional<dataPacket> ahead_;
    // Frames at or before the running test's newest second, each running on from the one before; fewer
    // than a restart's three.
    std::vector<dataPacket> restart_;
    // The newest second the running test took; the window's test runs only from a Start given here.
    int newestSecond_ = -1;
};
