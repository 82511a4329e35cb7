/*
 * Checks how bike stamps become the pairs of cadence and heart rate that the view receives. A
 * pulse adds one pair, made of the cadence from the interval to the pulse before and the heart
 * rate last accepted; beats and events add none. At 57600 ticks a second, an interval of 46080
 * ticks gives 60 x 57600 / 46080 = 75 beats a minute.
 */
#include <gtest/gtest.h>

#include "anaerobic/run/BikeDataInterpreter.h"
#include "support/RecordingTestView.h"

namespace {

std::vector<int> Cadences(const RecordingTestView& view) {
    std::vector<int> cadences;
    for (const auto& [cadence, heartRate] : view.Data()) cadences.push_back(cadence);
    return cadences;
}

}  // namespace

TEST(BikeDataInterpreter, CadenceFromThePulseIntervalKeepingTheLastOneForUnusableIntervals) {
    struct Case {
        const char* what;
        int samplingVariable;
        std::vector<int> pulses;
        std::vector<int> cadences;
    };
    // The sampling variable counts ten-thousandths: 3456000 ticks a minute x 0.2692 / 10000 ticks
    // = 93.03, cut to 93. With 2500 and 8640 ticks the quotient is exactly 100, which a rounding
    // error just below it would turn into 99.
    const Case cases[] = {
        {"pulses 10000 ticks apart, one magnet", 2692, {10000, 20000, 30000}, {93, 93, 93}},
        {"the first pulse is measured from stamp 0", 2692, {2000000}, {0}},
        {"0 ticks apart keeps the cadence", 2692, {10000, 20000, 20000}, {93, 93, 93}},
        {"a restart of the bike's clock keeps the cadence", 2692, {268430000, 268440000, 5000}, {0, 93, 93}},
        {"an exact quotient is not cut below itself", 2500, {8640, 17280}, {100, 100}},
        {"six magnets", 449, {1000, 2000}, {155, 155}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingTestView view;
        BikeDataInterpreter interpreter(view, c.samplingVariable);
        for (int stamp : c.pulses) interpreter.OnPulse(stamp);
        EXPECT_EQ(Cadences(view), c.cadences);
    }
}

TEST(BikeDataInterpreter, HeartRateTravelsWithTheNextPulseAndImplausibleBeatsAreSkipped) {
    RecordingTestView view;
    BikeDataInterpreter interpreter(view, 2692);
    interpreter.OnBeat(46080);   // 75 bpm measured from stamp 0
    // 3456000 x 0.2692 / 50000 = 18.6, and the fraction is cut off.
    interpreter.OnPulse(50000);  // cadence 18
    interpreter.OnBeat(92160);   // 75
    interpreter.OnBeat(92160);   // no interval at all
    interpreter.OnBeat(102160);  // 10000 ticks: 345 bpm, skipped
    interpreter.OnBeat(105160);  // 13000 ticks: 265 bpm, skipped
    // Measured from the last accepted beat: 61440 ticks, 56 bpm (not 48440 ticks
    // from the last skipped one, 71 bpm).
    interpreter.OnBeat(153600);
    interpreter.OnEvent(1);
    interpreter.OnPulse(60000);
    EXPECT_EQ(view.Data(), (std::vector<std::pair<int, int>>{{18, 75}, {93, 56}}));
}
