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

}  // namespace

std::vector<R40FrameTake> R40FrameSteps::Take(const dataPacket& packet, bool started,
                                              const std::string& runningKind) {
    if (!usb_frame::HoldsReading(packet))
        return {{packet, started ? R40FrameStep::NoSample : R40FrameStep::AskForStart}};
    std::vector<R40FrameTake> takes;
    std::string kind = runningKind;
    const std::optional<dataPacket> held = std::exchange(held_, std::nullopt);
    if (!started) {
        // A start held back while the window ended its test still begins the next one.
        if (held && R40StartSecond(*held) && R40ClockRunsOn(TestSeconds(*held), packet)) {
            StartAt(*held, kind, takes);
            Join(packet, kind, takes);
        } else if (R40StartSecond(packet)) {
            StartAt(packet, kind, takes);
        } else {
            takes.push_back({packet, R40FrameStep::AskForStart});
        }
        return takes;
    }
    if (R40ClockRunsOn(newestSecond_, packet)) {
        Join(packet, kind, takes);
    } else if (held && R40ClockRunsOn(TestSeconds(*held), packet)) {
        if (TestSeconds(*held) > newestSecond_)
            Join(*held, kind, takes);
        else
            StartAt(*held, kind, takes);
        Join(packet, kind, takes);
    } else {
        held_ = packet;
        takes.push_back({packet, R40FrameStep::HeldBack});
    }
    return takes;
}

void R40FrameSteps::StartAt(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes) {
    newestSecond_ = TestSeconds(frame);
    kind = frame.testKind;
    takes.push_back({frame, R40FrameStep::Start});
}

void R40FrameSteps::Join(const dataPacket& frame, std::string& kind, std::vector<R40FrameTake>& takes) {
    newestSecond_ = TestSeconds(frame);
    const bool sameKind = frame.testKind == kind;
    kind = frame.testKind;
    takes.push_back({frame, sameKind ? R40FrameStep::Sample : R40FrameStep::NewKind});
}
