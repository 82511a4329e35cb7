#include <gtest/gtest.h>

#include "exercise/frame/ClockFace.h"

using namespace std::chrono_literals;

namespace {

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    CIxoTimer::Clock Get() {
        return [this] { return now; };
    }
};

}  // namespace

TEST(PrecisionCount, CountsIntervalsOnTheClockNotEvents) {
    FakeClock clock;
    PrecisionCount count(clock.Get());
    count.SetEnabled(true);
    clock.now += 999ms;
    count.OnTimerEvent();
    EXPECT_EQ(count.CounterReal(), 0u);
    clock.now += 124001ms;  // the events in between came late or not at all
    count.OnTimerEvent();
    EXPECT_EQ(count.CounterReal(), 125u);
    EXPECT_EQ(count.Counter(), 2u);
}

TEST(PrecisionCount, ANewIntervalStopsARunningTimer) {
    FakeClock clock;
    PrecisionCount count(clock.Get());
    count.SetEnabled(true);
    clock.now += 3s;
    count.OnTimerEvent();
    count.SetInterval(500);
    EXPECT_FALSE(count.Enabled());
    EXPECT_EQ(count.CounterReal(), 0u);
    EXPECT_EQ(count.Counter(), 0u);
}

TEST(ClockFace, ShowsMinutesAndSecondsOfTheElapsedTime) {
    ClockFace face;
    const auto update = face.Advance(125);
    EXPECT_EQ(update.minute, 2);
    EXPECT_EQ(update.second, 5);
    EXPECT_TRUE(update.minuteChanged);
    EXPECT_FALSE(face.Advance(126).minuteChanged);
}

TEST(ClockFace, TheAlarmFiresOncePerSetting) {
    ClockFace face;
    face.AlarmSet(1, 0);
    std::vector<unsigned> fired;
    for (unsigned s = 1; s <= 130; ++s)
        if (face.Advance(s).alarm) fired.push_back(s);
    EXPECT_EQ(fired, std::vector<unsigned>{60});
}

TEST(ClockFace, MinuteAndSecondOfTheAlarmAreComparedApart) {
    ClockFace face;
    face.Advance(190);  // 3:10
    face.AlarmSet(2, 30);
    std::vector<unsigned> fired;
    for (unsigned s = 191; s <= 240; ++s)
        if (face.Advance(s).alarm) fired.push_back(s);
    EXPECT_EQ(fired, std::vector<unsigned>{210}) << "3:30, not at once";
}

TEST(ClockFace, TheSmallerSideSetsTheHands) {
    const auto g = ClockFace::ForSize(300, 200);
    EXPECT_EQ(g.radius, 90);
    EXPECT_EQ(g.secondHand, 85);
    EXPECT_EQ(g.minuteHand, 82);
}
