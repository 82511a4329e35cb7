#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ergosim/FrameServer.h"
#include "guided/R40FrameStep.h"

namespace {

// The kind bytes of the frames.
enum FrameKind { kAstrandByte = 0, kYmcaByte = 1, kManualByte = 2 };
constexpr int kNoHeartRate = 255;

// A frame as the ergometer sends it, decoded as the reader decodes it.
dataPacket R40Frame(int kind, int second, int heartRate, int workloadTenths = 1500) {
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
        case R40FrameStep::HeldBack: return "HeldBack";
    }
    return "?";
}

// Follows the steps as the window does, and writes down each as "Step second".
struct FollowingWindow {
    R40FrameSteps steps;
    bool started = false;
    std::string kind;
    std::string taken;

    void Take(const dataPacket& frame) {
        for (const R40FrameTake& take : steps.Take(frame, started, kind)) {
            if (take.step == R40FrameStep::Start) started = true;
            if (take.step == R40FrameStep::Start || take.step == R40FrameStep::NewKind)
                kind = take.frame.testKind;
            taken += std::string(taken.empty() ? "" : ", ") + StepName(take.step) + " " +
                     std::to_string(TestSeconds(take.frame));
        }
    }
    // An Astrand test that ran from 0:00 to `last` with a heart rate.
    void RunTo(int last) {
        for (int s = 0; s <= last; ++s) Take(R40Frame(kAstrandByte, s, 120));
        taken.clear();
    }
};

struct StreamFrame {
    int kind, second, heartRate;
};

}  // namespace

TEST(R40FrameStep, OneFrameOnItsOwnStartsATestOnlyWhenNoneRunsAndHoldsAReading) {
    constexpr int kDamagedWorkload = 65534, kTooHigh = 30000;
    const struct {
        const char* what;
        bool started;  // an Astrand test runs
        int kind, second, heartRate, workloadTenths;
        R40FrameStep step;
    } cases[] = {
        {"before any start", false, kAstrandByte, 5, 120, 1500, R40FrameStep::AskForStart},
        {"the ergometer's start", false, kAstrandByte, 0, 120, 1500, R40FrameStep::Start},
        {"its second second", false, kAstrandByte, 1, 120, 1500, R40FrameStep::Start},
        {"a start with a heart rate of 0", false, kAstrandByte, 0, 0, 1500, R40FrameStep::Start},
        {"a start without a heart rate", false, kAstrandByte, 0, kNoHeartRate, 1500,
         R40FrameStep::AskForStart},
        {"a second of the test", true, kAstrandByte, 47, 120, 1500, R40FrameStep::Sample},
        {"0:00 in a running test", true, kAstrandByte, 0, 120, 1500, R40FrameStep::HeldBack},
        {"0:01 of another kind in a running test", true, kYmcaByte, 1, 120, 1500, R40FrameStep::HeldBack},
        {"the test turns into another kind", true, kYmcaByte, 47, 120, 1500, R40FrameStep::NewKind},
        {"0:00 without a heart rate", true, kAstrandByte, 0, kNoHeartRate, 1500, R40FrameStep::NoSample},
        {"0:01 with a damaged workload", true, kAstrandByte, 1, 120, kDamagedWorkload,
         R40FrameStep::NoSample},
        {"0:00 at 3000 W", true, kAstrandByte, 0, 120, kTooHigh, R40FrameStep::NoSample},
        {"another kind at 3000 W", true, kManualByte, 47, 120, kTooHigh, R40FrameStep::NoSample},
        {"a second without a heart rate", true, kAstrandByte, 47, kNoHeartRate, 1500, R40FrameStep::NoSample},
    };
    for (const auto& c : cases) {
        R40FrameSteps steps;
        const dataPacket packet = R40Frame(c.kind, c.second, c.heartRate, c.workloadTenths);
        const std::vector<R40FrameTake> takes = steps.Take(packet, c.started, "Astrand");
        ASSERT_EQ(takes.size(), 1u) << c.what;
        EXPECT_EQ(StepName(takes[0].step), std::string(StepName(c.step))) << c.what;
        EXPECT_EQ(steps.Holding(), c.step == R40FrameStep::HeldBack) << c.what;
    }
}

// What follows a test that ran from 0:00 to 0:14: a stray frame goes, a restart begins at its own first
// second.
TEST(R40FrameStep, AStartWithinATestIsDecidedByTheNextFrameHoldingAReading) {
    const struct {
        const char* what;
        std::vector<StreamFrame> frames;
        const char* taken;
    } cases[] = {
        {"the test goes on", {{kAstrandByte, 15, 120}}, "Sample 15"},
        {"a stray 0:00 with a heart rate of 0",
         {{kAstrandByte, 0, 0}, {kAstrandByte, 15, 120}, {kAstrandByte, 16, 120}},
         "HeldBack 0, Sample 15, Sample 16"},
        {"a stray 0:01", {{kAstrandByte, 1, 120}, {kAstrandByte, 15, 120}}, "HeldBack 1, Sample 15"},
        {"the ergometer starts again",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 1, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 0, Start 0, Sample 1, Sample 2"},
        {"a restart whose 0:01 was missed",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 0, Start 0, Sample 2"},
        {"a restart whose 0:00 was missed",
         {{kAstrandByte, 1, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 1, Start 1, Sample 2"},
        {"a restart seen from 0:01 and 0:03",
         {{kAstrandByte, 1, 90}, {kAstrandByte, 3, 90}},
         "HeldBack 1, Start 1, Sample 3"},
        {"three seconds on is no restart",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 3, 90}},
         "HeldBack 0, Sample 3"},
        {"a frame without a reading decides nothing",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 1, kNoHeartRate}, {kAstrandByte, 2, 90}},
         "HeldBack 0, NoSample 1, Start 0, Sample 2"},
        {"a second 0:00 takes the place of the first",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 0, 90}, {kAstrandByte, 1, 90}},
         "HeldBack 0, HeldBack 0, Start 0, Sample 1"},
        {"a restart as another kind",
         {{kYmcaByte, 0, 90}, {kYmcaByte, 1, 90}, {kYmcaByte, 2, 90}},
         "HeldBack 0, Start 0, Sample 1, Sample 2"},
        {"the restart's next frame of another kind",
         {{kAstrandByte, 0, 90}, {kYmcaByte, 1, 90}},
         "HeldBack 0, Start 0, NewKind 1"},
    };
    for (const auto& c : cases) {
        FollowingWindow window;
        window.RunTo(14);
        for (const StreamFrame& f : c.frames) window.Take(R40Frame(f.kind, f.second, f.heartRate));
        EXPECT_EQ(window.taken, c.taken) << c.what;
        EXPECT_EQ(window.kind, c.frames.back().kind == kYmcaByte ? "YMCA" : "Astrand") << c.what;
        EXPECT_FALSE(window.steps.Holding()) << c.what;
    }
}

TEST(R40FrameStep, ATestStartedAtSecondZeroTakesItsSecondOneAsASample) {
    FollowingWindow window;
    for (int s = 0; s <= 3; ++s) window.Take(R40Frame(kAstrandByte, s, 120));
    EXPECT_EQ(window.taken, "Start 0, Sample 1, Sample 2, Sample 3");

    FollowingWindow fromOne;  // the stream missed 0:00
    for (int s = 1; s <= 2; ++s) fromOne.Take(R40Frame(kAstrandByte, s, 120));
    fromOne.Take(R40Frame(kAstrandByte, 1, 120));
    EXPECT_EQ(fromOne.taken, "Start 1, Sample 2, HeldBack 1");
}

TEST(R40FrameStep, AHeldFrameGoesWhenTheDataStopOrStartsTheNextTestAfterAnEnd) {
    {
        SCOPED_TRACE("the data stop");
        FollowingWindow window;
        window.RunTo(14);
        window.Take(R40Frame(kAstrandByte, 0, 90));
        window.steps.DropHeld();
        EXPECT_FALSE(window.steps.Holding());
        window.Take(R40Frame(kAstrandByte, 1, 90));
        window.Take(R40Frame(kAstrandByte, 2, 90));
        EXPECT_EQ(window.taken, "HeldBack 0, HeldBack 1, Start 1, Sample 2");
    }
    // The window ended its test (a result, a failure) between the held frame and the next one.
    for (const auto& [next, taken] : {std::pair{1, "Start 0, Sample 1"}, std::pair{7, "AskForStart 7"}}) {
        SCOPED_TRACE(next);
        FollowingWindow window;
        window.RunTo(14);
        window.Take(R40Frame(kAstrandByte, 0, 90));
        window.started = false;
        window.taken.clear();
        window.Take(R40Frame(kAstrandByte, next, 90));
        EXPECT_EQ(window.taken, taken);
    }
}
