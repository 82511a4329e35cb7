#include "guided/R40FrameStep.h"

R40FrameStep StepOfFrame(const dataPacket& packet, bool started, const std::string& runningKind) {
    if (!usb_frame::HoldsReading(packet)) return started ? R40FrameStep::NoSample : R40FrameStep::AskForStart;
    const int second = TestSeconds(packet);
    if (second == 0 || second == 1) return R40FrameStep::Start;
    if (!started) return R40FrameStep::AskForStart;
    return packet.testKind == runningKind ? R40FrameStep::Sample : R40FrameStep::NewKind;
}
