/*
 * Tests how R40FrameSteps sorts the ergometer's frames into a test when frames are lost, repeated,
 * damaged or stray. Each frame goes through the encoder and decoder, then steps.Take returns one
 * or more takes in the order they are to be applied. FollowingWindow applies them and keeps
 * `started` and `kind`, which go into the next Take, so a stream has to pass through one object in
 * order. A frame that may be a restart or a jump ahead is held until later frames settle whether
 * it joins, starts a test or is dropped. Fixed tables come first, random streams last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ergosim/FrameServer.h"
#include "guided/R40FrameStep.h"

namespace {

// The kind bytes of the frames.
enum FrameKind { kAstrandByte = 0, kYmcaByte = 1, kManualByte = 2 };
// The value of a frame that carries no heart rate. 0 is different: such a frame still holds a
// reading and can even start a test.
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
    // There is no default branch, so a compiler can warn when a step is added without a name here.
    // The return below the switch covers a value outside the enum.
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

// Follows the steps as the window does, writes down each as "Step second" and keeps
// the seconds and heart rates of the test it would store, which must only grow.
struct FollowingWindow {
    R40FrameSteps steps;
    bool started = false;
    std::string kind;
    std::string taken;
    std::vector<std::pair<int, int>> test;  // second, heart rate
    // Not reset by a start, so it counts over all the tests of a stream, while `test` holds just
    // the current one.
    int joined = 0;                         // frames taken into a test

    void Take(const dataPacket& frame) {
        // Take is called once per frame, with `started` and `kind` as the frames before left them.
        // One frame can settle several held ones: the third frame of a restart returns Start 0,
        // Sample 1 and Sample 2, applied here in that order.
        for (const R40FrameTake& take : steps.Take(frame, started, kind)) {
            const int second = TestSeconds(take.frame);
            // The old seconds go before the order check below; otherwise a restart at 0:00 after
            // 0:14 would be reported as running backwards.
            if (take.step == R40FrameStep::Start) {
                started = true;
                test.clear();
            }
            // A new kind changes only the kind. The seconds taken so far stay, so an Astrand test
            // up to 0:14 followed by YMCA frames 0:30 and 0:31 remains one test.
            if (take.step == R40FrameStep::Start || take.step == R40FrameStep::NewKind)
                kind = take.frame.testKind;
            if (take.step == R40FrameStep::Start || take.step == R40FrameStep::NewKind ||
                take.step == R40FrameStep::Sample) {
                EXPECT_TRUE(started) << second;
                EXPECT_TRUE(usb_frame::HoldsReading(take.frame)) << second;
                if (!test.empty() && second <= test.back().first)
                    ADD_FAILURE() << "second " << second << " taken after " << test.back().first;
                test.emplace_back(second, take.frame.heartRate);
                ++joined;
            }
            // HeldBack and NoSample are written down too, though they add nothing to the test. A
            // held frame that is taken later therefore appears twice, as in "HeldBack 20, Sample
            // 20".
            taken +=
                std::string(taken.empty() ? "" : ", ") + StepName(take.step) + " " + std::to_string(second);
        }
    }
    // An Astrand test that ran from 0:00 to `last` with a heart rate.
    void RunTo(int last) {
        // The first frame starts the test and sets the kind, the others are samples. Clearing
        // `taken` afterwards leaves only what follows in the expected texts; `started`, `kind` and
        // `test` stay.
        for (int s = 0; s <= last; ++s) Take(R40Frame(kAstrandByte, s, 120));
        taken.clear();
    }
};

struct StreamFrame {
    int kind, second, heartRate;
};

}  // namespace

TEST(R40FrameStep, OneFrameOnItsOwnStartsATestOnlyWhenNoneRunsAndHoldsAReading) {
    // Workloads are in tenths of a watt, so 30000 is 3000 W.
    constexpr int kDamagedWorkload = 65534, kTooHigh = 30000;
    // In a running test at 0:46, one or two seconds on is a sample (47, 48); three on, or a second
    // not after 46, is held. A missing reading is settled before that, so another kind at 3000 W
    // is NoSample and not NewKind. With no test running, only 0:00 or 0:01 with a reading starts
    // one, and anything else asks for a start.
    const struct {
        const char* what;
        bool started;  // an Astrand test runs, its newest second 0:46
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
        {"a second of the test after one the stream missed", true, kAstrandByte, 48, 120, 1500,
         R40FrameStep::Sample},
        {"three seconds on", true, kAstrandByte, 49, 120, 1500, R40FrameStep::HeldBack},
        {"the test's newest second again", true, kAstrandByte, 46, 120, 1500, R40FrameStep::HeldBack},
        {"an earlier second", true, kAstrandByte, 30, 120, 1500, R40FrameStep::HeldBack},
        {"0:02 in a running test", true, kAstrandByte, 2, 120, 1500, R40FrameStep::HeldBack},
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
        FollowingWindow window;
        if (c.started) window.RunTo(46);
        const dataPacket packet = R40Frame(c.kind, c.second, c.heartRate, c.workloadTenths);
        // Calls the steps directly and not through the window, so the single take can be inspected
        // and nothing is applied.
        const std::vector<R40FrameTake> takes = window.steps.Take(packet, window.started, window.kind);
        // Has to stop the test on failure, because takes[0] is read next.
        ASSERT_EQ(takes.size(), 1u) << c.what;
        // One side is made a string so that the names are compared by content and not as pointers.
        EXPECT_EQ(StepName(takes[0].step), std::string(StepName(c.step))) << c.what;
        EXPECT_EQ(window.steps.Holding(), c.step == R40FrameStep::HeldBack) << c.what;
    }
}

// What follows a test that ran from 0:00 to 0:14: a stray frame goes, a frame ahead of the test joins
// once a later one comes, a restart of three frames begins at its own first second.
TEST(R40FrameStep, AStartWithinATestIsDecidedByTheNextFrameHoldingAReading) {
    // A restart needs three frames, each one or two seconds after the one before. 0, 2, 3 and 1,
    // 3, 4 are enough; 0, 3 is too far apart, so with 0, 3, 4, 5 the run begins at 3 and the 0:00
    // is lost. The run may begin at any second already taken, as 9, 10, 11 shows.
    const struct {
        const char* what;
        // A frame three or more seconds ahead is held apart from a restart's frames, so each can
        // wait beside the other. After 0:14, frame 18 stays held through a stray 0:00 and joins
        // when 19 comes. Whichever side is settled first drops the other: a completed restart
        // discards the 20, and a 20 that joins ends the run of 0 and 1.
        std::vector<StreamFrame> frames;
        // Written in the order of the takes. With frames 17, 20, 23, 24 each arrival first lets
        // the held frame join and is then held itself, being again three seconds on, until 24
        // follows 23 directly.
        const char* taken;
    } cases[] = {
        {"the test goes on", {{kAstrandByte, 15, 120}}, "Sample 15"},
        {"a stray 0:00 with a heart rate of 0",
         {{kAstrandByte, 0, 0}, {kAstrandByte, 15, 120}, {kAstrandByte, 16, 120}},
         "HeldBack 0, Sample 15, Sample 16"},
        {"a stray 0:01", {{kAstrandByte, 1, 120}, {kAstrandByte, 15, 120}}, "HeldBack 1, Sample 15"},
        {"two strays 0:00 and 0:01 with a heart rate of 0",
         {{kAstrandByte, 0, 0}, {kAstrandByte, 1, 0}, {kAstrandByte, 15, 120}},
         "HeldBack 0, HeldBack 1, Sample 15"},
        {"the ergometer starts again",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 1, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 0, HeldBack 1, Start 0, Sample 1, Sample 2"},
        {"a restart whose 0:01 was missed",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 2, 90}, {kAstrandByte, 3, 90}},
         "HeldBack 0, HeldBack 2, Start 0, Sample 2, Sample 3"},
        {"a restart whose 0:00 was missed",
         {{kAstrandByte, 1, 90}, {kAstrandByte, 2, 90}, {kAstrandByte, 3, 90}},
         "HeldBack 1, HeldBack 2, Start 1, Sample 2, Sample 3"},
        {"a restart seen from 0:01 and 0:03",
         {{kAstrandByte, 1, 90}, {kAstrandByte, 3, 90}, {kAstrandByte, 4, 90}},
         "HeldBack 1, HeldBack 3, Start 1, Sample 3, Sample 4"},
        {"three seconds on is no restart",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 3, 90}, {kAstrandByte, 15, 90}},
         "HeldBack 0, HeldBack 3, Sample 15"},
        {"a restart whose 0:01 and 0:02 were missed",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 3, 90}, {kAstrandByte, 4, 90}, {kAstrandByte, 5, 90}},
         "HeldBack 0, HeldBack 3, HeldBack 4, Start 3, Sample 4, Sample 5"},
        {"a restart with a damaged clock inside",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 1, 90}, {kAstrandByte, 1924, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 0, HeldBack 1, HeldBack 1924, Start 0, Sample 1, Sample 2"},
        {"a stray 0:00 before the test's next second",
         {{kAstrandByte, 0, 0}, {kAstrandByte, 16, 120}},
         "HeldBack 0, Sample 16"},
        {"the stream skipped seconds",
         {{kAstrandByte, 20, 120}, {kAstrandByte, 21, 120}, {kAstrandByte, 23, 120}},
         "HeldBack 20, Sample 20, Sample 21, Sample 23"},
        {"the stream brings every third second",
         {{kAstrandByte, 17, 120}, {kAstrandByte, 20, 120}, {kAstrandByte, 23, 120}, {kAstrandByte, 24, 120}},
         "HeldBack 17, Sample 17, HeldBack 20, Sample 20, HeldBack 23, Sample 23, Sample 24"},
        {"an earlier frame ahead takes the place of a later one",
         {{kAstrandByte, 40, 90}, {kAstrandByte, 20, 120}, {kAstrandByte, 21, 120}},
         "HeldBack 40, HeldBack 20, Sample 20, Sample 21"},
        {"a stray 0:00 between a frame ahead and the one after it",
         {{kAstrandByte, 18, 120}, {kAstrandByte, 0, 0}, {kAstrandByte, 19, 120}},
         "HeldBack 18, HeldBack 0, Sample 18, Sample 19"},
        {"a frame ahead between a restart's frames",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 20, 120}, {kAstrandByte, 1, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 0, HeldBack 20, HeldBack 1, Start 0, Sample 1, Sample 2"},
        {"a frame ahead that joins ends the restart run",
         {{kAstrandByte, 0, 90},
          {kAstrandByte, 1, 90},
          {kAstrandByte, 20, 120},
          {kAstrandByte, 21, 120},
          {kAstrandByte, 2, 90},
          {kAstrandByte, 22, 120}},
         "HeldBack 0, HeldBack 1, HeldBack 20, Sample 20, Sample 21, HeldBack 2, Sample 22"},
        {"a second already taken",
         {{kAstrandByte, 14, 120}, {kAstrandByte, 15, 120}},
         "HeldBack 14, Sample 15"},
        {"seconds already taken, then the test's next second",
         {{kAstrandByte, 9, 120}, {kAstrandByte, 10, 120}, {kAstrandByte, 15, 120}},
         "HeldBack 9, HeldBack 10, Sample 15"},
        {"seconds already taken, then the clock runs on from them",
         {{kAstrandByte, 9, 120}, {kAstrandByte, 10, 120}, {kAstrandByte, 11, 120}},
         "HeldBack 9, HeldBack 10, Start 9, Sample 10, Sample 11"},
        {"skipped seconds of another kind",
         {{kYmcaByte, 30, 120}, {kYmcaByte, 31, 120}},
         "HeldBack 30, NewKind 30, Sample 31"},
        {"a frame without a reading decides nothing",
         {{kAstrandByte, 0, 90},
          {kAstrandByte, 1, kNoHeartRate},
          {kAstrandByte, 2, 90},
          {kAstrandByte, 3, 90}},
         "HeldBack 0, NoSample 1, HeldBack 2, Start 0, Sample 2, Sample 3"},
        {"a second 0:00 takes the place of the first",
         {{kAstrandByte, 0, 90}, {kAstrandByte, 0, 90}, {kAstrandByte, 1, 90}, {kAstrandByte, 2, 90}},
         "HeldBack 0, HeldBack 0, HeldBack 1, Start 0, Sample 1, Sample 2"},
        {"a restart as another kind",
         {{kYmcaByte, 0, 90}, {kYmcaByte, 1, 90}, {kYmcaByte, 2, 90}},
         "HeldBack 0, HeldBack 1, Start 0, Sample 1, Sample 2"},
        {"the restart's next frames of another kind",
         {{kAstrandByte, 0, 90}, {kYmcaByte, 1, 90}, {kYmcaByte, 2, 90}},
         "HeldBack 0, HeldBack 1, Start 0, NewKind 1, Sample 2"},
    };
    for (const auto& c : cases) {
        FollowingWindow window;
        window.RunTo(14);
        // Feeds the frames through the window, because what one frame changes in `started`, `kind`
        // and the held frames decides the next.
        for (const StreamFrame& f : c.frames) window.Take(R40Frame(f.kind, f.second, f.heartRate));
        EXPECT_EQ(window.taken, c.taken) << c.what;
        // In each case the last frame is taken, so the window must end with that frame's kind.
        EXPECT_EQ(window.kind, c.frames.back().kind == kYmcaByte ? "YMCA" : "Astrand") << c.what;
        // A sample in order also drops what is still held: after a stray 0:00, second 15 leaves
        // nothing waiting.
        EXPECT_FALSE(window.steps.Holding()) << c.what;
    }
}

TEST(R40FrameStep, ATestStartedAtSecondZeroTakesItsSecondOneAsASample) {
    FollowingWindow window;
    // 0:01 can start a test when none runs. Here 0:00 has already done so, and 0:01 must not begin
    // a second one.
    for (int s = 0; s <= 3; ++s) window.Take(R40Frame(kAstrandByte, s, 120));
    EXPECT_EQ(window.taken, "Start 0, Sample 1, Sample 2, Sample 3");

    FollowingWindow fromOne;  // the stream missed 0:00
    for (int s = 1; s <= 2; ++s) fromOne.Take(R40Frame(kAstrandByte, s, 120));
    // The same 0:01 that started this test is only held when it comes again, because a test is
    // running now.
    fromOne.Take(R40Frame(kAstrandByte, 1, 120));
    EXPECT_EQ(fromOne.taken, "Start 1, Sample 2, HeldBack 1");
}

TEST(R40FrameStep, AHeldFrameGoesWhenTheDataStopOrStartsTheNextTestAfterAnEnd) {
    {
        SCOPED_TRACE("the data stop");
        FollowingWindow window;
        window.RunTo(14);
        window.Take(R40Frame(kAstrandByte, 0, 90));
        window.Take(R40Frame(kAstrandByte, 20, 90));
        // Both kinds of held frame are waiting here, 0 as a possible restart and 20 as a frame
        // ahead, and both have to go.
        window.steps.DropHeld();
        EXPECT_FALSE(window.steps.Holding());
        window.Take(R40Frame(kAstrandByte, 1, 90));
        window.Take(R40Frame(kAstrandByte, 2, 90));
        // If the 0 had survived, 0, 1, 2 would have started a test one frame earlier. If the 20
        // had survived, this 21 would have let it join. Instead 21 is held and the restart begins
        // at 1, with 3 as its third frame.
        window.Take(R40Frame(kAstrandByte, 21, 90));
        window.Take(R40Frame(kAstrandByte, 3, 90));
        EXPECT_EQ(window.taken,
                  "HeldBack 0, HeldBack 20, HeldBack 1, HeldBack 2, HeldBack 21, Start 1, Sample 2, "
                  "Sample 3");
    }
    {
        SCOPED_TRACE("a restart whose data stop after two frames");
        FollowingWindow window;
        window.RunTo(14);
        window.Take(R40Frame(kAstrandByte, 0, 90));
        window.Take(R40Frame(kAstrandByte, 1, 90));
        window.steps.DropHeld();
        // With 0 and 1 dropped, this 2 stands alone and completes no run, so the old test simply
        // goes on at 15.
        window.Take(R40Frame(kAstrandByte, 2, 90));
        window.Take(R40Frame(kAstrandByte, 15, 120));
        EXPECT_EQ(window.taken, "HeldBack 0, HeldBack 1, HeldBack 2, Sample 15");
        EXPECT_EQ(window.test.size(), 16u) << "0:00 to 0:15, the running test as it was";
    }
    // The window ended its test (a result, a failure) between the held frames and the next one.
    const struct {
        const char* what;
        // Once no test runs, a held run needs just one more frame, provided it began at 0:00 or
        // 0:01: held 0, then 1, gives Start 0 and Sample 1. A run from 5 or a frame at 20 cannot
        // start a test and is given up.
        std::vector<int> held;  // seconds held after the test's 0:14
        int next;
        const char* taken;
    } ended[] = {
        {"a held 0:00", {0}, 1, "Start 0, Sample 1"},
        {"a held 0:00 and 0:01", {0, 1}, 2, "Start 0, Sample 1, Sample 2"},
        {"a held 0:01 and 0:03", {1, 3}, 4, "Start 1, Sample 3, Sample 4"},
        {"a held 0:00, then no start", {0}, 7, "AskForStart 7"},
        {"a held run from 0:05", {5}, 6, "AskForStart 6"},
        {"a held run from 0:05, then a start", {5}, 1, "Start 1"},
        {"a frame held ahead", {20}, 21, "AskForStart 21"},
        {"a frame held ahead beside a held 0:00", {0, 20}, 1, "Start 0, Sample 1"},
    };
    for (const auto& c : ended) {
        SCOPED_TRACE(c.what);
        FollowingWindow window;
        window.RunTo(14);
        for (int second : c.held) window.Take(R40Frame(kAstrandByte, second, 90));
        // Ends the test from the window's side only. The steps are not told and learn of it
        // through the `started` passed with the next frame, which must settle everything held.
        window.started = false;
        window.taken.clear();
        window.Take(R40Frame(kAstrandByte, c.next, 90));
        EXPECT_EQ(window.taken, c.taken);
        EXPECT_FALSE(window.steps.Holding());
    }
}

namespace {

// Manual frames of seconds first..last at 120 bpm, every `step`-th second of them.
std::vector<StreamFrame> R40ManualRun(int first, int last, int step = 1) {
    std::vector<StreamFrame> frames;
    for (int s = first; s <= last; s += step) frames.push_back({kManualByte, s, 120});
    return frames;
}

std::vector<StreamFrame> R40FramesJoined(std::initializer_list<std::vector<StreamFrame>> parts) {
    std::vector<StreamFrame> frames;
    for (const auto& part : parts) frames.insert(frames.end(), part.begin(), part.end());
    return frames;
}

// Both ends count, as in R40ManualRun, so a run of frames and the seconds expected from it can be
// written with the same numbers.
struct R40Span {
    int first, last, step = 1;
};

std::vector<int> R40SecondsOf(std::initializer_list<R40Span> spans) {
    std::vector<int> seconds;
    for (const R40Span& span : spans)
        for (int s = span.first; s <= span.last; s += span.step) seconds.push_back(s);
    return seconds;
}

}  // namespace

// The test the window would store from a whole stream: every measured second once, in order, in
// the test it belongs to.
TEST(R40FrameStep, ATestKeepsItsSecondsInOrderWhateverTheClockOfAFrameSays) {
    // The heart rate of 0 marks it: if it were stored, it would differ from the 120 expected for
    // each second.
    const StreamFrame strayZero{kManualByte, 0, 0};
    const struct {
        const char* what;
        std::vector<StreamFrame> frames;
        // Only the last test of the stream, since a restart clears the one before: 0 to 14
        // followed by 0 to 10 leaves 0 to 10. Several of the strays carry 90 bpm, so a lone 25
        // stored in place of the true 25 would show even though the seconds match.
        std::vector<int> stored;  // the test's seconds, each at 120 bpm
    } cases[] = {
        {"a stray 0:00 right after the test's 0:01",
         R40FramesJoined({R40ManualRun(0, 1), {strayZero}, R40ManualRun(2, 15)}), R40SecondsOf({{0, 15}})},
        {"a restart whose 0:01 and 0:02 were missed",
         R40FramesJoined({R40ManualRun(0, 12), {{kManualByte, 0, 120}}, R40ManualRun(3, 20)}),
         R40SecondsOf({{3, 20}})},
        {"a restart whose 0:00 and 0:01 were missed",
         R40FramesJoined({R40ManualRun(0, 12), R40ManualRun(2, 20)}), R40SecondsOf({{2, 20}})},
        {"the stream skipped four seconds", R40FramesJoined({R40ManualRun(0, 45), R40ManualRun(50, 60)}),
         R40SecondsOf({{0, 45}, {50, 60}})},
        {"a stray 0:00 before skipped seconds",
         R40FramesJoined({R40ManualRun(0, 15), {strayZero}, R40ManualRun(18, 25)}),
         R40SecondsOf({{0, 15}, {18, 25}})},
        {"a frame with a damaged clock",
         R40FramesJoined({R40ManualRun(0, 20), {{kManualByte, 25, 90}}, R40ManualRun(21, 30)}),
         R40SecondsOf({{0, 30}})},
        {"a lone frame at 59:59",
         R40FramesJoined({R40ManualRun(0, 20), {{kManualByte, 3599, 90}}, R40ManualRun(21, 30)}),
         R40SecondsOf({{0, 30}})},
        {"a lone frame of a second already taken",
         R40FramesJoined({R40ManualRun(0, 20), {{kManualByte, 10, 90}}, R40ManualRun(21, 30)}),
         R40SecondsOf({{0, 30}})},
        {"a stray 0:00 mid-test", R40FramesJoined({R40ManualRun(0, 14), {strayZero}, R40ManualRun(15, 25)}),
         R40SecondsOf({{0, 25}})},
        {"the ergometer's restart", R40FramesJoined({R40ManualRun(0, 14), R40ManualRun(0, 10)}),
         R40SecondsOf({{0, 10}})},
        {"a restart whose 0:00 was missed", R40FramesJoined({R40ManualRun(0, 14), R40ManualRun(1, 10)}),
         R40SecondsOf({{1, 10}})},
        {"a test from its 0:00", R40ManualRun(0, 10), R40SecondsOf({{0, 10}})},
        {"the stream brings every third second",
         R40FramesJoined({R40ManualRun(0, 10), R40ManualRun(13, 40, 3), R40ManualRun(41, 50)}),
         R40SecondsOf({{0, 10}, {13, 40, 3}, {41, 50}})},
        {"the stream brings every fourth second",
         R40FramesJoined({R40ManualRun(0, 10), R40ManualRun(14, 42, 4), R40ManualRun(43, 50)}),
         R40SecondsOf({{0, 10}, {14, 42, 4}, {43, 50}})},
        {"two strays 0:00 and 0:01 mid-test",
         R40FramesJoined({R40ManualRun(0, 15), {strayZero, {kManualByte, 1, 0}}, R40ManualRun(16, 25)}),
         R40SecondsOf({{0, 25}})},
        {"a frame after lost ones, then a stray 0:00",
         R40FramesJoined({R40ManualRun(0, 9), R40ManualRun(13, 13), {strayZero}, R40ManualRun(14, 25)}),
         R40SecondsOf({{0, 9}, {13, 25}})},
        {"a restart with a damaged clock after its 0:01",
         R40FramesJoined({R40ManualRun(0, 40),
                          R40ManualRun(0, 1),
                          {{kManualByte, 32 * 60 + 4, 120}},
                          R40ManualRun(2, 20)}),
         R40SecondsOf({{0, 20}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FollowingWindow window;
        // The whole stream goes in before anything is compared, so a held frame has its chance to
        // join, as 50 does when 51 follows it.
        for (const StreamFrame& f : c.frames) window.Take(R40Frame(f.kind, f.second, f.heartRate));
        std::vector<std::pair<int, int>> expected;
        for (int s : c.stored) expected.emplace_back(s, 120);
        EXPECT_EQ(window.test, expected);
        EXPECT_FALSE(window.steps.Holding());
    }
}

// Streams of every kind of fault mixed: whatever arrives, no test takes a second at or
// before one it has (FollowingWindow checks each take), and a frame without a reading takes none.
TEST(R40FrameStep, NoStreamMakesATestsSecondsRunBackwards) {
    // A fixed seed repeats the engine's numbers on each run. The draws are shared by all streams
    // in order, so one more call to `chance` or `any` changes everything that comes after it.
    std::mt19937 random(66);
    int joined = 0;
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto any = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int stream = 0; stream < 200; ++stream) {
        SCOPED_TRACE(stream);
        FollowingWindow window;
        int clock = 0;
        int kind = kManualByte;
        // Steps of 3 to 5 seconds are chosen because up to two seconds on is taken at once; only
        // from three on does a frame have to be held.
        int lossyFrames = 0, lossyStep = 1;  // a stretch in which the link loses frames in a row
        for (int frame = 0; frame < 300; ++frame) {
            // The ergometer starts again, the stream skips seconds, the clock goes back, or it runs on.
            if (lossyFrames > 0) {
                --lossyFrames;
                clock += lossyStep;
            } else if (chance(3)) {
                clock = 0;
            } else if (chance(3)) {
                clock += any(2, 30);
            } else if (chance(3)) {
                // The clock never falls below 0:00. Going back by up to 20 seconds gives either a
                // lone earlier frame or, when it runs on from there, a restart.
                clock = std::max(0, clock - any(1, 20));
            } else if (chance(3)) {
                lossyFrames = any(2, 15);
                lossyStep = any(3, 5);
                clock += lossyStep;
            } else {
                ++clock;
            }
            // The draw goes up to 3, one beyond the kinds named at the top, so a kind byte without
            // a name here is fed in too.
            if (chance(2)) kind = any(0, 3);
            if (chance(2)) {  // two strays reading 0:00 and 0:01
                window.Take(R40Frame(kind, 0, 0));
                window.Take(R40Frame(kind, 1, 0));
            }
            const bool stray = chance(4);
            // Capped at 3599, which is 59:59, the same upper end from which the strays are drawn.
            const int second = stray ? any(0, 3599) : std::min(clock, 3599);
            // Of all frames about 5 in 100 have no heart rate. Of the remaining strays half read
            // 0, which still counts as a reading, and the others look like ordinary frames at 120.
            const int heartRate = chance(5) ? kNoHeartRate : stray && chance(50) ? 0 : 120;
            window.Take(R40Frame(kind, second, heartRate));
            // Ends at the first failure, so that one broken take does not bring a flood of further
            // reports.
            if (::testing::Test::HasFailure()) return;
        }
        joined += window.joined;
    }
    // Without this, steps that took nothing would pass too, since an empty test cannot run
    // backwards. The bound is 30000 of the 60000 regular frames.
    EXPECT_GT(joined, 200 * 300 / 2) << "most frames run on and are taken";
}

// A clock that only runs on, over a link that loses frames, one at a time or in a row, with strays
// between (0:00 and 0:01 with heart rate 0, one or both, and damaged clocks far ahead): every frame
// with a reading that came in order is a second of the one test, and no stray is.
TEST(R40FrameStep, EveryFrameThatCameInOrderIsKeptWhateverIsLostOrStraysBetween) {
    std::mt19937 random(4711);
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto any = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int stream = 0; stream < 200; ++stream) {
        SCOPED_TRACE(stream);
        FollowingWindow window;
        // The expected test, built beside the window from the same draws. Strays are not entered
        // here, so one that was taken shows up as a difference.
        std::vector<std::pair<int, int>> inOrder;  // the frames with a reading that came in order
        int clock = 0;
        int lossyFrames = 0, lossyStep = 1;
        for (int frame = 0; frame < 300; ++frame) {
            // Strays only once the test holds seconds past 0:01, which the two strays must not run on from.
            if (inOrder.size() >= 5 && chance(8)) {
                // With five frames taken, the newest second is at least 4 and the next at least 5.
                // After strays at 0 and 1 that is four seconds on, too far to be the third frame
                // of a restart.
                switch (any(0, 3)) {
                    case 0: window.Take(R40Frame(kManualByte, 0, 0)); break;
                    case 1: window.Take(R40Frame(kManualByte, 1, 0)); break;
                    case 2:
                        window.Take(R40Frame(kManualByte, 0, 0));
                        window.Take(R40Frame(kManualByte, 1, 0));
                        break;
                    // Far ahead of the clock and at 90 bpm. It is held, and the next frame in
                    // order has to join the test in spite of it.
                    default: window.Take(R40Frame(kManualByte, any(3000, 3599), 90)); break;
                }
            }
            // The first frame stays at 0:00, so the test has a start to begin from.
            if (frame > 0) {
                if (lossyFrames > 0) {
                    --lossyFrames;
                } else if (chance(5)) {
                    lossyFrames = any(2, 15);
                    lossyStep = any(3, 5);
                } else {
                    // Outside a stretch of losses, one frame in ten jumps 2 to 6 seconds. That
                    // covers both a jump taken at once and one that is held.
                    lossyStep = chance(10) ? any(2, 6) : 1;
                }
                clock += lossyStep;
            }
            // The first frame must hold a reading: without a start, a next frame at 0:02 or later
            // could not begin the test and would be missing.
            const bool reading = frame == 0 || !chance(5);
            window.Take(R40Frame(kManualByte, clock, reading ? 120 : kNoHeartRate));
            if (reading) inOrder.emplace_back(clock, 120);
        }
        // Two more seconds let the frames still held ahead of the test join it.
        for (int more = 0; more < 2; ++more) {
            // One more frame is not enough. If the newest taken is 100 and the last frame, 103,
            // had no reading, then 104 is itself held and only 105 lets it join.
            window.Take(R40Frame(kManualByte, ++clock, 120));
            inOrder.emplace_back(clock, 120);
        }
        // A clock at 3000 or beyond could meet the damaged ones, and then the list of frames in
        // order would no longer be the right answer.
        ASSERT_LT(clock, 3000) << "the damaged clocks stay ahead of every frame in order";
        // Compares seconds and heart rates one by one, so a lost frame, a doubled one and a stray
        // that got in all fail here.
        EXPECT_EQ(window.test, inOrder);
        if (::testing::Test::HasFailure()) return;
    }
}
