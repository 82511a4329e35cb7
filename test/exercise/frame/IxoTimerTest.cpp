#include <gtest/gtest.h>

#include <chrono>

#include "exercise/frame/IxoTimer.h"

using namespace std::chrono;

namespace {

// A steady clock that only moves when the test says so, polled the way the
// delivery polls: one pass per millisecond.
struct FakeTime {
    steady_clock::time_point now{};
    int callbacks = 0;

    CIxoTimer MakeTimer(bool suspended, std::int64_t intervalMs) {
        return CIxoTimer(suspended, [this] { ++callbacks; }, intervalMs, [this] { return now; });
    }
    void Run(CIxoTimer& timer, milliseconds span) {
        for (auto end = now + span; now < end;) {
            now += 1ms;
            timer.Pass();
        }
    }
};

}  // namespace

TEST(CIxoTimer, BeatStaysOnItsScheduleOverMinutes) {
    FakeTime t;
    auto timer = t.MakeTimer(false, 500);
    t.Run(timer, minutes(10));
    EXPECT_EQ(t.callbacks, 1200);
}

TEST(CIxoTimer, LatePassesCatchUpOnePeriodEach) {
    FakeTime t;
    auto timer = t.MakeTimer(false, 500);
    t.Run(timer, 500ms);
    ASSERT_EQ(t.callbacks, 1);

    t.now += 2s;  // the main thread was busy
    for (int pass = 1; pass <= 4; ++pass) {
        EXPECT_TRUE(timer.Pass()) << "pass " << pass;
        EXPECT_EQ(t.callbacks, 1 + pass);
    }
    EXPECT_FALSE(timer.Pass());
    EXPECT_GT(timer.TimeUntilDue(), 0ns);
    // The schedule is still fixed to its start, not to the late passes.
    t.Run(timer, 500ms);
    EXPECT_EQ(t.callbacks, 6);
}

TEST(CIxoTimer, ResumeRestartsTheScheduleWithoutThePausedPeriods) {
    FakeTime t;
    auto timer = t.MakeTimer(false, 500);
    t.Run(timer, 1s);
    ASSERT_EQ(t.callbacks, 2);

    timer.Pause();
    t.Run(timer, minutes(1));
    EXPECT_EQ(t.callbacks, 2);

    timer.Resume();
    t.Run(timer, 499ms);
    EXPECT_EQ(t.callbacks, 2);
    t.Run(timer, 1ms);
    EXPECT_EQ(t.callbacks, 3);
}

TEST(CIxoTimer, PausesDoNotCountAndResumeWhileBeatingChangesNothing) {
    FakeTime t;
    auto timer = t.MakeTimer(true, 100);
    t.Run(timer, 1s);
    EXPECT_EQ(t.callbacks, 0) << "created suspended";

    timer.Resume();
    timer.Pause();
    timer.Pause();
    timer.Resume();
    t.Run(timer, 250ms);
    EXPECT_EQ(t.callbacks, 2);

    timer.Resume();  // already beating: the schedule stays where it was
    t.Run(timer, 50ms);
    EXPECT_EQ(t.callbacks, 3);
}

TEST(CIxoTimer, ClearedCallbackKeepsTheBeatSilently) {
    FakeTime t;
    auto timer = t.MakeTimer(false, 100);
    timer.SetCallback({});
    t.now += 100ms;
    EXPECT_TRUE(timer.Pass());
    EXPECT_EQ(t.callbacks, 0);

    int replaced = 0;
    timer.SetCallback([&] { ++replaced; });
    t.Run(timer, 100ms);
    EXPECT_EQ(replaced, 1);
}
