// Bouts recorded by the run's logger and stored by its formatter, analysed as
// the analysis windows do: the powers must be the physics of the weighted
// brake, whatever the start, the magnets or the bike's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"
#include "anaerobic/analysis/ZorqTestSupport.h"
#include "anaerobic/link/BikeDataFormatter.h"
#include "anaerobic/link/BikeDataLogger.h"

using namespace zorq_test;

namespace {

constexpr int64_t kClockRange = int64_t{1} << 28;  // the bike's clock starts again from 0 there

struct Bout {
    const char* what;
    int32_t interval;  // ticks between flywheel pulses
    double samplingVariable;
    bool byHand;         // the start marked by hand, else by the bike's start event
    int64_t firstPulse;  // on the bike's clock, before it restarts
};

// Ten pulses of run-up, the start a third of an interval before the next
// pulse, then pulses for 31 s; the stored flywheel log of it.
std::vector<int32_t> RecordBout(const Bout& bout) {
    const auto clock = [](int64_t t) { return static_cast<int>(t % kClockRange); };
    BikeDataLogger logger;
    logger.Arm(!bout.byHand);
    int64_t t = bout.firstPulse;
    for (int k = 0; k < 10; ++k, t += bout.interval) logger.OnPulse(clock(t));
    const int64_t start = t - bout.interval / 3;
    if (bout.byHand) {
        logger.MarkManualStart();
    } else {
        logger.OnEvent(clock(start));
    }
    for (; t <= start + 31 * kTicksPerSecond; t += bout.interval) logger.OnPulse(clock(t));
    logger.Stop();

    std::vector<int32_t> pulses, beats, flywheel, heartRate;
    logger.GetLogs(pulses, beats);
    BikeDataFormatter formatter;
    EXPECT_TRUE(formatter.SetLogs(pulses, beats)) << bout.what;
    EXPECT_TRUE(formatter.GetFormattedLogs(flywheel, heartRate)) << bout.what;
    return flywheel;
}

double Relative(long double actual, double expected) {
    return std::fabs(static_cast<double>(actual) - expected) / std::fabs(expected);
}

}  // namespace

TEST(ZorqAnalysisEndToEnd, SteadyPedallingGivesTheBrakesPower) {
    // 9305 ticks at one magnet and 1551 at six are 100.0 rpm. The brake's
    // power is m g times its travel per pedal revolution (pi x 0.514 m x
    // 52/14 = 5.998 m) times the revolutions per second: 735.2 W at 7.5 kg;
    // the textbook's 6 m give 735.5 W. The flywheel neither gains nor loses.
    const double textbook = 7.5 * 9.807 * 6 * 100.0 / 60;
    const Bout bouts[] = {
        {"one magnet", 9305, kOneMagnet, false, 5'000'000},
        {"six magnets", 1551, kSixMagnets, false, 5'000'000},
        {"started by hand", 9305, kOneMagnet, true, 5'000'000},
        {"the bike's clock restarting", 9305, kOneMagnet, false, kClockRange - 15 * kTicksPerSecond},
    };
    std::vector<int> seconds;
    for (int k = 1; k <= 30; ++k) seconds.push_back(k);
    long double oneMagnetPeak = 0;
    for (const Bout& bout : bouts) {
        TesvalZorqAnalysisCalculator c;
        ASSERT_TRUE(c.Analyse(7.5f, RecordBout(bout), bout.samplingVariable, 30, 1)) << bout.what;
        for (long double power : {c.GetPeakPower(), c.GetMeanPower(), c.GetMinPower()}) {
            EXPECT_LT(Relative(power, 735.2), 0.001) << bout.what << ": " << power;
            EXPECT_LT(Relative(power, textbook), 0.001) << bout.what << ": " << power;
        }
        if (oneMagnetPeak == 0) oneMagnetPeak = c.GetPeakPower();
        EXPECT_LT(Relative(c.GetPeakPower(), static_cast<double>(oneMagnetPeak)), 0.001) << bout.what;
        EXPECT_NEAR(static_cast<double>(c.GetPowerDropRate()), 0, 0.01) << bout.what;
        EXPECT_NEAR(static_cast<double>(c.GetMaxSpeed()), 100.0, 0.02) << bout.what;

        const SecondTable perSecond = c.GetSecondTable();
        EXPECT_EQ(Seconds(perSecond), seconds) << bout.what;  // the last second is 30
        for (const auto& [second, means] : perSecond) {
            EXPECT_LT(Relative(means.second, 735.2), 0.001) << bout.what << ", second " << second;
            EXPECT_NEAR(means.first, 100.0, 0.02) << bout.what << ", second " << second;
        }
        EXPECT_EQ(Seconds(c.GetFiveSecondTable()), (std::vector<int>{5, 10, 15, 20, 25, 30})) << bout.what;
        for (const std::vector<SeriesPoint>& curve :
             {c.GetPulseSeries(), c.GetAverageSeries(), c.GetFlywheelSeries(), c.GetCrankSeries()}) {
            ASSERT_FALSE(curve.empty()) << bout.what;
            for (const SeriesPoint& p : curve) EXPECT_LT(Relative(p.Power, 735.2), 0.001) << bout.what;
        }
    }
}
