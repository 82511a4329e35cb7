#include "guided/R40FrameStep.h"

#include <utility>

namespace {

// One or two seconds on: the ergometer's clock runs on, a second the stream missed allowed for.
bool ClockRunsOn(const dataPacket& from, const dataPacket& to) {
    const int gap = TestSeconds(to) - TestSeconds(from);
    return gap == 1 || gap == 2;
}

}  // namespace

std::vector<R40FrameTake> R40FrameSteps::Take(const dataPacket& packet, bool started,
                                              const std::string& runningKind) {
    if (!usb_frame::HoldsReading(packet))
        return {{packet, started ? R40FrameStep::NoSample : R40FrameStep::AskForStart}};
    std::vector<R40FrameTake> takes;
    std::string kind = runningKind;
    if (held_) {
        dataPacket held = std::move(*held_);
        held_.reset();
        if (ClockRunsOn(held, packet)) {
            atOwnSecondZero_ = TestSeconds(held) == 0;
            started = true;
            kind = held.testKind;
            takes.push_back({std::move(held), R40FrameStep::Start});
        }
    }
    takes.push_back({packet, StepOfReading(packet, started, kind)});
    return takes;
}

R40FrameStep R40FrameSteps::StepOfReading(const dataPacket& packet, bool started,
                                          const std::string& runningKind) {
    const int second = TestSeconds(packet);
    const bool ownSecondOne = started && atOwnSecondZero_ && second == 1;
    if ((second == 0 || second == 1) && !ownSecondOne) {
        if (started) {
            held_ = packet;
            return R40FrameStep::HeldBack;
        }
        atOwnSecondZero_ = second == 0;
        return R40FrameStep::Start;
    }
    if (!started) return R40FrameStep::AskForStart;
    atOwnSecondZero_ = false;
    return packet.testKind == runningKind ? R40FrameStep::Sample : R40FrameStep::NewKind;
}
