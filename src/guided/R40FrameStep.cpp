#include "guided/R40FrameStep.h"

#include <utility>

namespace {

// One or two seconds on: the ergometer's clock runs on, a second the stream missed allowed for.
bool R40ClockRunsOn(int fromSecond, const dataPacket& to) {
    const int gap = TestSeconds(to) - fromSecond;
    return gap == 1 || gap == 2;
}

bool R40StartSecond(const dataPacket& frame) {
    const int second = TestSeconds(frame);
    return second == 0 || second == 1;
}

// Frames at or before the test's newest second that run on from one another this often are the
// ergometer's restart: two of them are seen as strays mid-test.
constexpr std::size_t kRestartFrames = 3;

}  // namespace

std::vector<R40FrameTake> R40FrameSteps::Take(const dataPacket& packet, bool started,
                                              const std::string& runningKind) {
    if (!usb_frame::HoldsReading(packet))
        return {{packet, started ? R40FrameStep::NoSample : R40FrameStep::AskForStart}};
    std::vector<R40FrameTake> takes;
    std::string kind = runningKind;
    if (!started) {
        // A restart held while the window ended its test still begins the next one; a frame ahead of
        // the ended test begins nothing.
        const std::vector<dataPacket> run = std::exchange(restart_, {});
        ahead_.reset();
        if (!run.empty() && R40StartSecond(run.front()) && R40ClockRunsOn(TestSeconds(run.back()), packet)) {
            StartRun(run, kind, takes);
            Join(packet, kind, takes);
        } else if (R40StartSecond(packet)) {
            StartAt(packet, kind, takes);
        } else {
            takes.push_back({packet, R40FrameStep::AskForStart});
        }
        return takes;
    }
    const int second = TestSeconds(packet);
    if (second > newestSecond_ + 2) {
        if (ahead_ && second > TestSeconds(*ahead_)) Join(*std::exchange(ahead_, std::nullopt), kind, takes);
        if (R40ClockRunsOn(newestSecond_, packet))
            Join(packet, kind, takes);
        else
            Hold(packet, takes);
    } else if (second > newestSecond_) {
        Join(packet, kind, takes);
    } else {
        if (restart_.empty() || !R40ClockRunsOn(TestSeconds(restart_.back()), packet)) restart_.clear();
        restart_.push_back(packet);
        if (restart_.size() < kRestartFrames) {
            takes.push_back({packet, R40FrameStep::HeldBack});
            return takes;
        }
        // Only a restart that stands discards the running test, and with it the frame held ahead.
        const std::vector<dataPacket> run = std::exchange(restart_, {});
        ahead_.reset();
        StartRun(run, kind, takes);
    }
    return takes;
}

void R40FrameSteps::DropHeld() {
    ahead_.reset();
    restart_.clear();
}

void R40FrameSteps::StartAt(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes) {
    newestSecond_ = TestSeconds(frame);
    kind = frame.testKind;
    takes.push_back({frame, R40FrameStep::Start});
}

void R40FrameSteps::StartRun(const std::vector<dataPacket>& run, std::string& kind,
                             std::vector<R40FrameTake>& takes) {
    StartAt(run.front(), kind, takes);
    for (std::size_t i = 1; i < run.size(); ++i) Join(run[i], kind, takes);
}

// A frame that joins the test ends every doubt the frames held stood for.
void R40FrameSteps::Join(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes) {
    DropHeld();
    newestSecond_ = TestSeconds(frame);
    const bool sameKind = frame.testKind == kind;
    kind = frame.testKind;
    takes.push_back({frame, sameKind ? R40FrameStep::Sample : R40FrameStep::NewKind});
}

// Ahead of the test, in place of any frame held ahead before it.
void R40FrameSteps::Hold(const dataPacket& frame, std::vector<R40FrameTake>& takes) {
    ahead_ = frame;
    takes.push_back({frame, R40FrameStep::HeldBack});
}
