#include <gtest/gtest.h>

#include "device/TesvalData.h"

using namespace std::chrono_literals;

// The link's state on a clock the test moves: a reading stands for its
// lifetime, and the link is lost once none has come for the lost time,
// counted from the start before the first.
TEST(TesvalData, AReadingStandsForItsLifetimeAndTheLinkIsLostWithoutOne) {
    TesvalData::Clock::time_point now{};
    TesvalData data([&] { return now; });
    data.SetLinkTiming(1s, 2s);
    Bike::Reading reading;

    EXPECT_FALSE(data.GetReading(reading));  // none yet: nothing to show, nothing to sample
    now += 1900ms;
    EXPECT_FALSE(data.IsLinkLost());
    EXPECT_FALSE(data.SetNoReading());
    now += 100ms;
    EXPECT_TRUE(data.IsLinkLost());  // a new connection that never read

    data.SetReadings(60, 120, 150, 2);
    EXPECT_FALSE(data.IsLinkLost());
    ASSERT_TRUE(data.GetReading(reading));
    EXPECT_EQ(reading.heartRate, 120);
    EXPECT_EQ(reading.power, 150);
    EXPECT_EQ(reading.rpm, 60);
    EXPECT_EQ(reading.force, 2);

    now += 1s;
    EXPECT_TRUE(data.GetReading(reading));
    EXPECT_EQ(data.GetPulse(), 120);
    now += 1ms;
    EXPECT_FALSE(data.GetReading(reading));  // older than its lifetime
    EXPECT_EQ(data.GetPulse(), 0);
    EXPECT_FALSE(data.SetNoReading());
    now += 999ms;
    EXPECT_TRUE(data.SetNoReading());
    EXPECT_TRUE(data.IsLinkLost());

    data.SetReadings(61, 0, 0, 0);  // heart rate 0, no belt, is a reading
    EXPECT_FALSE(data.IsLinkLost());
    ASSERT_TRUE(data.GetReading(reading));
    EXPECT_EQ(reading.heartRate, 0);
    const TesvalData::TurnCounts counts = data.Counts();
    EXPECT_EQ(counts.turns, 5);
    EXPECT_EQ(counts.failed, 3);
}
