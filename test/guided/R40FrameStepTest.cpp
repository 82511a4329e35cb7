#include <gtest/gtest.h>

#include <string>

#include "ergosim/FrameServer.h"
#include "guided/R40FrameStep.h"

namespace {

// The kind bytes of the frames.
enum FrameKind { kAstrandByte = 0, kYmcaByte = 1, kManualByte = 2 };

// A frame as the ergometer sends it, decoded as the reader decodes it.
dataPacket R40Frame(int kind, int second, int heartRate, int workloadTenths) {
    ergosim::R40Reading reading;
    reading.kind = kind;
    reading.second = second;
    reading.heartRate = heartRate;
    reading.workloadTenths = workloadTenths;
    const auto bytes = ergosim::FrameServer::Encode(reading);
    dataPacket packet;
    EXPECT_TRUE(DecodeFrame(bytes.data(), bytes.size(), packet));
    return packet;
}

const char* StepName(R40FrameStep step) {
    switch (step) {
        case R40FrameStep::AskForStart: return "AskForStart";
        case R40FrameStep::Start: return "Start";
        case R40FrameStep::NewKind: return "NewKind";
        case R40FrameStep::Sample: return "Sample";
        case R40FrameStep::NoSample: return "NoSample";
    }
    return "?";
}

}  // namespace

TEST(R40FrameStep, OnlyAFrameHoldingAReadingStartsOrTurnsATest) {
    constexpr int kNoHeartRate = 255, kDamagedWorkload = 65534, kTooHigh = 30000;
    const struct {
        const char* what;
        bool started;  // an Astrand test runs
        int kind, second, heartRate, workloadTenths;
        R40FrameStep step;
    } cases[] = {
        {"before any start", false, kAstrandByte, 5, 120, 1500, R40FrameStep::AskForStart},
        {"the ergometer's start", false, kAstrandByte, 0, 120, 1500, R40FrameStep::Start},
        {"its second second", false, kAstrandByte, 1, 120, 1500, R40FrameStep::Start},
        {"a start without a heart rate", false, kAstrandByte, 0, kNoHeartRate, 1500,
         R40FrameStep::AskForStart},
        {"a second of the test", true, kAstrandByte, 47, 120, 1500, R40FrameStep::Sample},
        {"the ergometer starts again", true, kAstrandByte, 0, 120, 1500, R40FrameStep::Start},
        {"it starts another kind", true, kYmcaByte, 1, 120, 1500, R40FrameStep::Start},
        {"the test turns into another kind", true, kYmcaByte, 47, 120, 1500, R40FrameStep::NewKind},
        {"0:00 without a heart rate", true, kAstrandByte, 0, kNoHeartRate, 1500, R40FrameStep::NoSample},
        {"0:01 with a damaged workload", true, kAstrandByte, 1, 120, kDamagedWorkload,
         R40FrameStep::NoSample},
        {"0:00 at 3000 W", true, kAstrandByte, 0, 120, kTooHigh, R40FrameStep::NoSample},
        {"another kind at 3000 W", true, kManualByte, 47, 120, kTooHigh, R40FrameStep::NoSample},
        {"a second without a heart rate", true, kAstrandByte, 47, kNoHeartRate, 1500, R40FrameStep::NoSample},
    };
    for (const auto& c : cases) {
        const dataPacket packet = R40Frame(c.kind, c.second, c.heartRate, c.workloadTenths);
        EXPECT_EQ(StepName(StepOfFrame(packet, c.started, "Astrand")), std::string(StepName(c.step)))
            << c.what;
    }
}
