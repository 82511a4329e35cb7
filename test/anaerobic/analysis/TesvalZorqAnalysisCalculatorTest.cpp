#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "anaerobic/analysis/ZorqAnalysisSteps.h"
#include "anaerobic/analysis/ZorqClosedFormBouts.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/analysis/ZorqTestSupport.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"

using namespace zorq_test;

namespace {

using Calculator = TesvalZorqAnalysisCalculator;

const std::vector<std::pair<const char*, std::function<void(const Calculator&)>>> kGuardedGetters = {
    {"GetPeakPower", [](const Calculator& c) { c.GetPeakPower(); }},
    {"GetMinPower", [](const Calculator& c) { c.GetMinPower(); }},
    {"GetMeanPower", [](const Calculator& c) { c.GetMeanPower(); }},
    {"GetPowerDrop", [](const Calculator& c) { c.GetPowerDrop(); }},
    {"GetPowerDropRate", [](const Calculator& c) { c.GetPowerDropRate(); }},
    {"GetPowerDropPercent", [](const Calculator& c) { c.GetPowerDropPercent(); }},
    {"GetTimeAtPeakPower", [](const Calculator& c) { c.GetTimeAtPeakPower(); }},
    {"GetDecline", [](const Calculator& c) { c.GetDecline(); }},
    {"GetPulseSeries", [](const Calculator& c) { c.GetPulseSeries(); }},
    {"GetAverageSeries", [](const Calculator& c) { c.GetAverageSeries(); }},
    {"GetFlywheelSeries", [](const Calculator& c) { c.GetFlywheelSeries(); }},
    {"GetCrankSeries", [](const Calculator& c) { c.GetCrankSeries(); }},
    {"GetSecondTable", [](const Calculator& c) { c.GetSecondTable(); }},
    {"GetFiveSecondTable", [](const Calculator& c) { c.GetFiveSecondTable(); }},
};

void ExpectNotAnalysed(const Calculator& c, const std::string& what) {
    for (const auto& [name, get] : kGuardedGetters) {
        try {
            get(c);
            ADD_FAILURE() << what << ": " << name << " did not throw";
        } catch (const EAnalysisNotDone& e) {
            EXPECT_STREQ(e.what(), "Analysis not done!") << what << ": " << name;
        }
    }
}

void ExpectFinite(const std::vector<SeriesPoint>& series, const std::string& what) {
    for (const SeriesPoint& p : series)
        EXPECT_TRUE(std::isfinite(p.Time) && std::isfinite(p.Cadence) && std::isfinite(p.Power)) << what;
}

void ExpectFiniteResults(const Calculator& c, const std::string& what) {
    for (long double value :
         {c.GetPeakPower(), c.GetMinPower(), c.GetMeanPower(), c.GetPowerDrop(), c.GetPowerDropRate(),
          c.GetPowerDropPercent(), c.GetTimeAtPeakPower(), c.GetDecline(), c.GetWork(), c.GetMaxSpeed(),
          c.GetTimeAtMaxSpeed(), c.GetPowerAtMaxSpeed()})
        EXPECT_TRUE(std::isfinite(value)) << what;
    ExpectFinite(c.GetPulseSeries(), what);
    ExpectFinite(c.GetAverageSeries(), what);
    ExpectFinite(c.GetFlywheelSeries(), what);
    ExpectFinite(c.GetCrankSeries(), what);
    for (const SecondTable& table : {c.GetSecondTable(), c.GetFiveSecondTable()})
        for (const auto& [second, means] : table)
            EXPECT_TRUE(std::isfinite(means.first) && std::isfinite(means.second))
                << what << ", second " << second;
}

}  // namespace

TEST(ZorqAnalysisCalculator, AFreshCalculatorHasNoResults) {
    const Calculator c;
    ExpectNotAnalysed(c, "fresh");
    EXPECT_EQ(c.GetWork(), 0);
    EXPECT_EQ(c.GetMaxSpeed(), 0);
    EXPECT_EQ(c.GetTimeAtMaxSpeed(), 0);
    EXPECT_EQ(c.GetPowerAtMaxSpeed(), 0);
}

TEST(ZorqAnalysisCalculator, UnusableInputsAreRefusedWithoutAMessage) {
    RecordingPrompts prompts;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanKg = std::numeric_limits<float>::quiet_NaN(),
                infKg = std::numeric_limits<float>::infinity();
    std::vector<int32_t> unmarked30;
    for (int32_t k = 0; k < 30; ++k) unmarked30.push_back(1'000'000 + k * 9305);
    std::vector<int32_t> markedFirst30 = unmarked30;
    markedFirst30[0] = -1;
    struct Case {
        const char* what;
        float brakeWeight;
        std::vector<int32_t> log;
        double samplingVariable;
    };
    const Case cases[] = {
        {"3 entries", 7.5f, {-1, 1000, 2000}, kOneMagnet},
        {"a negative brake weight", -0.5f, ConstantLog(9305, 30), kOneMagnet},
        {"a brake weight that is not a number", nanKg, ConstantLog(9305, 30), kOneMagnet},
        {"an infinite brake weight", infKg, ConstantLog(9305, 30), kOneMagnet},
        {"sampling variable 0", 7.5f, ConstantLog(9305, 30), 0},
        {"sampling variable 100 (no magnet)", 7.5f, ConstantLog(9305, 30), 100},
        {"sampling variable not a number", 7.5f, ConstantLog(9305, 30), nan},
        {"30 entries without a marker", 7.5f, unmarked30, kOneMagnet},
        {"30 entries with the marker first", 7.5f, markedFirst30, kOneMagnet},
    };
    for (const Case& c : cases) {
        Calculator fresh;
        const std::vector<int32_t> log = c.log;
        EXPECT_FALSE(fresh.Analyse(c.brakeWeight, log, c.samplingVariable, 30, 1)) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        ExpectNotAnalysed(fresh, c.what);

        // A refused input leaves an earlier analysis as it was.
        Calculator analysed;
        ASSERT_TRUE(analysed.Analyse(7.5f, ConstantLog(9305, 30), kOneMagnet, 30, 1));
        const long double peak = analysed.GetPeakPower(), work = analysed.GetWork();
        EXPECT_FALSE(analysed.Analyse(c.brakeWeight, log, c.samplingVariable, 30, 1)) << c.what;
        EXPECT_EQ(analysed.GetPeakPower(), peak) << c.what;
        EXPECT_EQ(analysed.GetWork(), work) << c.what;
    }
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST(ZorqAnalysisCalculator, ALongLogWithoutAMarkerStartsAtItsThirdEntry) {
    // The first two entries are left behind: the bout starts at the third, and
    // an irregular first interval after it shows where the times count from.
    std::vector<int32_t> log = {3'000'000, 3'100'000, 1'000'000, 1'003'000};
    for (int32_t k = 1; log.size() < 31; ++k) log.push_back(1'003'000 + k * 9305);
    const std::vector<int32_t> original = log;
    Calculator c;
    ASSERT_TRUE(c.Analyse(7.5f, log, kOneMagnet, 30, 1));
    EXPECT_EQ(log, original);
    // Pulses at 3000 + k x 9305 ticks: the first midpoint from 0.5 s on lies
    // between k = 3 and k = 4.
    ASSERT_FALSE(c.GetPulseSeries().empty());
    EXPECT_DOUBLE_EQ(c.GetPulseSeries().front().Time, (2 * 3000 + 7 * 9305) / 115200.0);

    log.pop_back();
    EXPECT_FALSE(Calculator().Analyse(7.5f, log, kOneMagnet, 30, 1));
}

TEST(ZorqAnalysisCalculator, ALongLogThatStartsWithTheMarkerHasNoCurves) {
    // Its second entry becomes a marker too, so the start stamp is 0 and the
    // clock's large stamps put the first midpoint far beyond the bout.
    std::vector<int32_t> log = {-1};
    for (int32_t k = 0; log.size() < 31; ++k) log.push_back(100'000'000 + k * 9305);
    Calculator c;
    ASSERT_TRUE(c.Analyse(7.5f, log, kOneMagnet, 30, 1));
    EXPECT_EQ(log[1], 100'000'000);
    EXPECT_TRUE(c.GetPulseSeries().empty());
    EXPECT_TRUE(c.GetAverageSeries().empty());
    EXPECT_TRUE(c.GetFlywheelSeries().empty());
    EXPECT_TRUE(c.GetCrankSeries().empty());
    EXPECT_TRUE(c.GetSecondTable().empty());
    EXPECT_EQ(c.GetPeakPower(), 0);
    ExpectFiniteResults(c, "marker first");
}

TEST(ZorqAnalysisCalculator, WithoutABrakeWeightOnlyTheFlywheelWorks) {
    Calculator steady;
    ASSERT_TRUE(steady.Analyse(0, ConstantLog(9305, 30), kOneMagnet, 30, 1));
    EXPECT_EQ(steady.GetPeakPower(), 0);
    EXPECT_EQ(steady.GetMinPower(), 0);
    EXPECT_EQ(steady.GetDecline(), 0);
    EXPECT_EQ(steady.GetTimeAtPeakPower(), 0);
    EXPECT_EQ(steady.GetPowerDropPercent(), 0);
    // The flywheel turns as fast at the end as at the start: nothing was done.
    EXPECT_NEAR(static_cast<double>(steady.GetWork()), 0, 0.5);
    EXPECT_NEAR(static_cast<double>(steady.GetMeanPower()), 0, 0.02);
    const std::vector<SeriesPoint> curve = steady.GetPulseSeries();
    ASSERT_FALSE(curve.empty());
    for (const SeriesPoint& p : curve) {
        EXPECT_NEAR(p.Cadence, 100.0, 0.01) << p.Time;
        EXPECT_EQ(p.Power, 0) << p.Time;
    }
    EXPECT_NEAR(static_cast<double>(steady.GetMaxSpeed()), 100.0, 0.01);

    // Slowing from 120 to 90 rpm, the flywheel gives its energy back.
    const CadenceProfile slowing = EvenSlowing(120, 90, 30);
    Calculator coasting;
    ASSERT_TRUE(coasting.Analyse(0, ClosedFormLog(slowing, 1, 30), kOneMagnet, 30, 1));
    const double given = ClosedFormWork(slowing, 0, 30, 0, FlywheelInertia);
    EXPECT_LT(given, -400);
    EXPECT_NEAR(static_cast<double>(coasting.GetWork()), given, 0.01 * -given);

    // The flywheel's energy goes with its inertia.
    InertiaGuard inertia;
    FlywheelInertia = 2 * FlywheelInertia;
    Calculator heavier;
    ASSERT_TRUE(heavier.Analyse(0, ClosedFormLog(slowing, 1, 30), kOneMagnet, 30, 1));
    EXPECT_NEAR(static_cast<double>(heavier.GetWork()), 2 * static_cast<double>(coasting.GetWork()), 0.01);
}

TEST(ZorqAnalysisCalculator, AFadingBoutDropsFromItsPeakToItsMinimum) {
    // One magnet, each interval 0.22 % longer than the one before: from 120 rpm
    // down to about 80 rpm at 30 s. The slowing flywheel gives back some of the
    // power the brake takes, so the rider's power stays a little below it.
    const int32_t start = 5'000'000;
    std::vector<int32_t> log = {start - 15'508, start - 7'754, -1, start};
    double interval = 7754;
    for (int64_t t = 0; t <= 31 * kTicksPerSecond; interval *= 1.0022)
        log.push_back(static_cast<int32_t>(start + (t += std::lround(interval))));
    Calculator c;
    ASSERT_TRUE(c.Analyse(7.5f, log, kOneMagnet, 30, 1));
    const long double peak = c.GetPeakPower(), minimum = c.GetMinPower();
    EXPECT_GT(peak, 840);
    EXPECT_LT(peak, 882.2);  // the brake alone at 120 rpm
    EXPECT_LT(c.GetTimeAtPeakPower(), 2);
    EXPECT_GT(minimum, 550);
    EXPECT_LT(minimum, 590);  // the brake alone at the last window's cadence, about 79.7 rpm
    EXPECT_GT(c.GetMeanPower(), minimum);
    EXPECT_LT(c.GetMeanPower(), peak);
    EXPECT_EQ(c.GetPowerDrop(), peak - minimum);
    EXPECT_EQ(Seconds(c.GetSecondTable()).back(), 30);
    EXPECT_EQ(c.GetPowerDropRate(), (peak - minimum) / 29);
    EXPECT_EQ(c.GetPowerDropPercent(), (peak - minimum) / peak * 100);
    EXPECT_NEAR(static_cast<double>(c.GetDecline()), static_cast<double>(peak - minimum), 1.0);
    EXPECT_GT(c.GetMaxSpeed(), 117);  // the first window's mean, its pulses already slowing
    EXPECT_LT(c.GetMaxSpeed(), 120);
    EXPECT_LT(c.GetTimeAtMaxSpeed(), 2);
}

TEST(ZorqAnalysisCalculator, WorkAndMeanPowerAreThoseOfTheBoutsFormula) {
    // The work is the integral of the power: the brake's weight over the pedal
    // revolutions and what the flywheel gained from the start to the end. The
    // mean power is that over the time, as the one-second table averages it.
    // The start type changes neither: a flying start brings the run-up's
    // energy with it, a standstill next to none. Short bouts at a light
    // weight, where the flywheel's part is largest, hold as well as long ones.
    struct Case {
        CadenceProfile bout;
        int32_t seconds;
        float brakeKg;
        // From a standstill the table's first seconds hold few pulses, the
        // first ones without power, so they read the faster end of each second.
        bool tableAgrees;
    };
    const Case cases[] = {
        {SteadyCadence(130), 8, 4.87f, true},  // 621 W: 4970 J, not the flywheel's 1163 J more
        {SteadyCadence(130), 30, 7.5f, true},       {EvenSlowing(140, 80, 30), 30, 7.5f, true},
        {Sprint(110, 150, 90, 30), 30, 7.5f, true}, {Sprint(0, 150, 90, 30), 30, 7.5f, false},
        {Sprint(0, 160, 130, 8), 8, 7.5f, false},   {Sprint(15, 160, 130, 10), 10, 2.0f, false},
        {Sprint(8, 160, 130, 12), 12, 2.0f, false}, {Sprint(110, 150, 120, 15), 15, 2.0f, true},
    };
    for (const Case& c : cases) {
        const double work = ClosedFormWork(c.bout, 0, c.seconds, c.brakeKg, FlywheelInertia);
        for (const auto& [magnets, samplingVariable] :
             {std::pair{1, kOneMagnet}, std::pair{6, kSixMagnets}}) {
            const std::vector<int32_t> log = ClosedFormLog(c.bout, magnets, c.seconds);
            for (int32_t startType = 0; startType <= 3; ++startType) {
                const std::string what = std::string(c.bout.what) + ", " + std::to_string(c.seconds) +
                                         " s, " + std::to_string(magnets) + " magnets, start type " +
                                         std::to_string(startType);
                Calculator calculator;
                ASSERT_TRUE(calculator.Analyse(c.brakeKg, log, samplingVariable, c.seconds, startType))
                    << what;
                EXPECT_NEAR(static_cast<double>(calculator.GetWork()), work, 0.001 * work) << what;
                const double mean = static_cast<double>(calculator.GetMeanPower());
                EXPECT_NEAR(mean, work / c.seconds, 0.001 * work / c.seconds) << what;
                double sum = 0;
                const SecondTable seconds = calculator.GetSecondTable();
                for (const auto& [second, means] : seconds) sum += means.second;
                ASSERT_EQ(seconds.size(), static_cast<size_t>(c.seconds)) << what;
                if (c.tableAgrees) {
                    EXPECT_NEAR(sum / c.seconds, mean, 0.01 * mean) << what;
                }
            }
        }
    }
}

namespace {

// Bouts whose power falls, or holds, to their end, so that from the peak on
// the last second is the weakest: sprints that peak at 5 s from a standstill
// begun at 0, 5, 8, 12 and 15 rpm and from a flying start, Wingate fades that
// slow evenly down to 60 and 40 rpm, where one magnet's pulses lie a quarter
// of a second and more apart, and steady bouts.
struct TableBout {
    CadenceProfile bout;
    int32_t seconds;
    float brakeKg;
};
const TableBout kBouts[] = {
    {Sprint(8, 150, 90, 30), 30, 7.5f},    {Sprint(15, 160, 100, 30), 30, 5.0f},
    {Sprint(12, 160, 130, 10), 10, 5.0f},  {Sprint(0, 150, 90, 30), 30, 7.5f},
    {Sprint(5, 170, 60, 30), 30, 9.0f},    {Sprint(110, 150, 90, 30), 30, 7.5f},
    {EvenSlowing(150, 60, 20), 20, 11.0f}, {EvenSlowing(130, 40, 30), 30, 5.0f},
    {EvenSlowing(120, 70, 15), 15, 2.0f},  {SteadyCadence(100), 30, 7.5f},
    {SteadyCadence(60), 20, 11.0f},
};

const std::pair<int32_t, double> kMagnetCounts[] = {{1, kOneMagnet}, {6, kSixMagnets}};

std::string Describe(const TableBout& c, int32_t magnets, int32_t startType) {
    return std::string(c.bout.what) + " at " + std::to_string(static_cast<int>(c.bout.rpm(0))) + " to " +
           std::to_string(static_cast<int>(c.bout.rpm(c.seconds))) + " rpm, " + std::to_string(c.seconds) +
           " s, " + std::to_string(magnets) + " magnets, start type " + std::to_string(startType);
}

// Percentage points: a steady bout's windows scatter by a few tenths of a per
// cent about its power, each stamp a whole tick, and its peak is the highest
// of them; its fatigue index is that scatter, not a fall.
constexpr double kSteadyIndex = 0.3;

// The fall of a bout's formula: its strongest second within the bout, the
// weakest second from that one on (each second's power the work done in it,
// every millisecond a second's start), and the fatigue index between them in %.
struct ClosedFormFall {
    double peak = 0;
    double minimum = 0;
    double index = 0;
};

ClosedFormFall ClosedFormFallOf(const TableBout& c) {
    std::vector<double> powers;
    for (int32_t ms = 0; ms <= (c.seconds - 1) * 1000; ++ms)
        powers.push_back(ClosedFormWork(c.bout, ms / 1000.0, ms / 1000.0 + 1, c.brakeKg, FlywheelInertia));
    const auto peak = std::max_element(powers.begin(), powers.end());
    ClosedFormFall fall;
    fall.peak = *peak;
    fall.minimum = *std::min_element(peak, powers.end());
    fall.index = (fall.peak - fall.minimum) / fall.peak * 100;
    return fall;
}

}  // namespace

TEST(ZorqAnalysisCalculator, TheMinimumAndTheFatigueIndexComeFromThePeakOnWhateverTheMagnets) {
    // The windows before the peak are the run to it: from a standstill they
    // start in the slow run-up, where one magnet and six see different pulses.
    // At the end, the last window wholly inside the bout is centred on a pulse,
    // with one magnet at 60 rpm up to a quarter of a second before the bout's
    // last half second: on a fading bout it read the minimum 2.5 % high.
    for (const TableBout& c : kBouts) {
        const ClosedFormFall given = ClosedFormFallOf(c);
        for (int32_t startType = 0; startType <= 3; ++startType) {
            long double minimum[2] = {}, index[2] = {};
            for (int m = 0; m < 2; ++m) {
                const int32_t magnets = kMagnetCounts[m].first;
                const std::string what = Describe(c, magnets, startType);
                Calculator calculator;
                ASSERT_TRUE(calculator.Analyse(c.brakeKg, ClosedFormLog(c.bout, magnets, c.seconds),
                                               kMagnetCounts[m].second, c.seconds, startType))
                    << what;
                minimum[m] = calculator.GetMinPower();
                index[m] = calculator.GetPowerDropPercent();
                EXPECT_NEAR(static_cast<double>(minimum[m]), given.minimum, 0.01 * given.minimum) << what;
                EXPECT_NEAR(static_cast<double>(index[m]), given.index,
                            std::max(0.01 * given.index, kSteadyIndex))
                    << what;
                EXPECT_EQ(calculator.GetPowerDrop(), calculator.GetPeakPower() - minimum[m]) << what;
                // The last second is the weakest from the peak on.
                EXPECT_NEAR(static_cast<double>(calculator.GetDecline()),
                            static_cast<double>(calculator.GetPowerDrop()), 0.005 * given.minimum)
                    << what;
            }
            const std::string what = Describe(c, 1, startType) + " against 6";
            EXPECT_NEAR(static_cast<double>(minimum[0] / minimum[1]), 1, 0.01) << what;
            EXPECT_NEAR(static_cast<double>(index[0]), static_cast<double>(index[1]),
                        std::max(0.01 * given.index, kSteadyIndex))
                << what;
        }
    }
}

TEST(ZorqAnalysisCalculator, ALogThatStopsShortOfTheEndGivesTheMinimumOfItsOwnLastSecond) {
    // The bout's timer and the ergometer's clock do not end together: the last
    // pulse logged may come a good part of an interval before the end. The
    // last second is then the log's own, not one that lacks the pulses after it.
    const CadenceProfile fade = EvenSlowing(150, 60, 20);
    for (const auto& [magnets, samplingVariable] : kMagnetCounts) {
        for (double stop : {19.8, 19.95}) {
            std::vector<int32_t> log = ClosedFormLog(fade, magnets, 20);
            const int32_t start = *(std::find(log.begin(), log.end(), -1) + 1);
            const auto after = [&](int32_t stamp) { return stamp > start + stop * kTicksPerSecond; };
            log.erase(std::find_if(log.begin(), log.end(), after), log.end());
            const double last = static_cast<double>(log.back() - start) / kTicksPerSecond;
            const double given = ClosedFormWork(fade, last - 1, last, 11, FlywheelInertia);
            const std::string what =
                std::to_string(magnets) + " magnets, the log stopping at " + std::to_string(last) + " s";
            Calculator calculator;
            ASSERT_TRUE(calculator.Analyse(11, log, samplingVariable, 20, 1)) << what;
            EXPECT_NEAR(static_cast<double>(calculator.GetMinPower()), given, 0.01 * given) << what;
        }
    }
}

TEST(ZorqAnalysisCalculator, AStandstillStartsFirstSecondIsTheWorkDoneInIt) {
    // Only a standstill start (type 3) reads second 1 from the work; the other
    // start types keep the windows, and every other entry is the same.
    for (const TableBout& c : kBouts) {
        const double firstSecond = ClosedFormWork(c.bout, 0, 1, c.brakeKg, FlywheelInertia);
        for (const auto& [magnets, samplingVariable] : kMagnetCounts) {
            const std::vector<int32_t> log = ClosedFormLog(c.bout, magnets, c.seconds);
            SecondTable tables[4];
            for (int32_t startType = 0; startType <= 3; ++startType) {
                Calculator calculator;
                ASSERT_TRUE(calculator.Analyse(c.brakeKg, log, samplingVariable, c.seconds, startType))
                    << Describe(c, magnets, startType);
                tables[startType] = calculator.GetSecondTable();
            }
            const std::string what = Describe(c, magnets, 3);
            ASSERT_EQ(tables[3].count(1), 1u) << what;
            EXPECT_NEAR(tables[3].at(1).second, firstSecond, 0.01 * firstSecond) << what;
            EXPECT_EQ(tables[0], tables[1]) << what;
            EXPECT_EQ(tables[0], tables[2]) << what;
            SecondTable others = tables[3];
            others[1].second = tables[0].at(1).second;
            EXPECT_EQ(others, tables[0]) << what;
        }
    }
}

TEST(ZorqAnalysisCalculator, AStretchGivesItsOwnPowerResults) {
    // A sprint that peaks at 5 s and fades evenly to 90 rpm: from 5 s on the
    // power falls with the cadence, so between 5 and 25 s the first whole
    // second holds the peak and the last the minimum.
    const CadenceProfile sprint = Sprint(110, 150, 90, 30);
    const auto work = [&](double from, double to) {
        return ClosedFormWork(sprint, from, to, 7.5, FlywheelInertia);
    };
    for (const auto& [magnets, samplingVariable] : {std::pair{1, kOneMagnet}, std::pair{6, kSixMagnets}}) {
        const std::string what = std::to_string(magnets) + " magnets";
        Calculator c;
        ASSERT_TRUE(c.Analyse(7.5f, ClosedFormLog(sprint, magnets, 30), samplingVariable, 30, 1)) << what;
        using Getter = long double (Calculator::*)() const;
        const Getter getters[] = {&Calculator::GetPeakPower,       &Calculator::GetMinPower,
                                  &Calculator::GetMeanPower,       &Calculator::GetPowerDrop,
                                  &Calculator::GetPowerDropRate,   &Calculator::GetPowerDropPercent,
                                  &Calculator::GetTimeAtPeakPower, &Calculator::GetDecline};
        std::vector<long double> whole;
        for (Getter get : getters) whole.push_back((c.*get)());

        c.SetLimits(5, 25);
        const long double peak = c.GetPeakPower(), minimum = c.GetMinPower();
        EXPECT_NEAR(static_cast<double>(peak), work(5, 6), 0.01 * work(5, 6)) << what;
        EXPECT_NEAR(static_cast<double>(minimum), work(24, 25), 0.01 * work(24, 25)) << what;
        EXPECT_NEAR(static_cast<double>(c.GetMeanPower()), work(5, 25) / 20, 0.01 * work(5, 25) / 20) << what;
        EXPECT_NEAR(static_cast<double>(c.GetTimeAtPeakPower()), 5.5, 0.15) << what;
        EXPECT_EQ(c.GetPowerDrop(), peak - minimum) << what;
        EXPECT_EQ(c.GetPowerDropRate(), (peak - minimum) / 19) << what;  // from second 6 to second 25
        EXPECT_EQ(c.GetPowerDropPercent(), (peak - minimum) / peak * 100) << what;
        EXPECT_NEAR(static_cast<double>(c.GetDecline()), static_cast<double>(peak - minimum), 1.0) << what;
        EXPECT_LT(peak, whole[0] - 100) << what;  // the whole bout peaks while the flywheel speeds up

        // A limit at or before the average curve's first point stands for the bout's start.
        c.SetLimits(0.2, 10);
        EXPECT_NEAR(static_cast<double>(c.GetMeanPower()), work(0, 10) / 10, 0.01 * work(0, 10) / 10) << what;
        EXPECT_EQ(c.GetPeakPower(), whole[0]) << what;

        // Limits that are no stretch change nothing; the whole curve is the whole bout again.
        c.SetLimits(12, 12);
        c.SetLimits(20, 8);
        EXPECT_NEAR(static_cast<double>(c.GetMeanPower()), work(0, 10) / 10, 0.01 * work(0, 10) / 10) << what;
        c.SetLimits(1.0, c.GetAverageSeries().back().Time);
        for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ((c.*getters[i])(), whole[i]) << what << ", " << i;
        EXPECT_NEAR(static_cast<double>(c.GetWork()), work(0, 30), 0.01 * work(0, 30)) << what;
    }
    Calculator fresh;
    fresh.SetLimits(5, 25);
    ExpectNotAnalysed(fresh, "limited before any analysis");
}

TEST(ZorqAnalysisCalculator, AnotherAnalysisStartsFromNothing) {
    Calculator once, twice;
    ASSERT_TRUE(once.Analyse(7.5f, ConstantLog(9305, 10), kOneMagnet, 10, 1));
    ASSERT_TRUE(twice.Analyse(5.0f, SlowingLog(7754, 30), kOneMagnet, 30, 1));
    twice.SetLimits(2, 5);
    ASSERT_TRUE(twice.Analyse(7.5f, ConstantLog(9305, 10), kOneMagnet, 10, 1));
    EXPECT_EQ(twice.GetPulseSeries().size(), once.GetPulseSeries().size());
    EXPECT_EQ(twice.GetAverageSeries().size(), once.GetAverageSeries().size());
    EXPECT_EQ(twice.GetFlywheelSeries().size(), once.GetFlywheelSeries().size());
    EXPECT_EQ(twice.GetSecondTable().size(), once.GetSecondTable().size());
    EXPECT_EQ(twice.GetWork(), once.GetWork());
    EXPECT_EQ(twice.GetMaxSpeed(), once.GetMaxSpeed());
    // The earlier stretch is gone with the earlier bout.
    EXPECT_EQ(twice.GetPeakPower(), once.GetPeakPower());
    EXPECT_EQ(twice.GetMeanPower(), once.GetMeanPower());
    EXPECT_EQ(twice.GetPowerDropRate(), once.GetPowerDropRate());

    twice.Reset();
    ExpectNotAnalysed(twice, "after Reset");
    EXPECT_EQ(twice.GetWork(), 0);
    EXPECT_EQ(twice.GetMaxSpeed(), 0);
}

TEST(ZorqAnalysisCalculator, OddBoutsGiveOnlyFiniteResults) {
    std::vector<int32_t> repeated = ConstantLog(9305, 30);
    repeated.insert(repeated.begin() + 20, repeated[20]);
    // A log stopping before the end on pulses a tick apart: the last second ends on the steep cluster.
    std::vector<int32_t> clustered = ConstantLog(9305, 20);
    for (int32_t tick = 1; tick <= 3; ++tick) clustered.push_back(clustered.back() + 1);
    struct Case {
        const char* what;
        std::vector<int32_t> log;
        int32_t duration;
        bool powered;  // some window has power
    };
    const Case cases[] = {
        {"two equal stamps", repeated, 30, true},
        {"the last pulses a tick apart", clustered, 30, true},
        {"a bout of 0 s", ConstantLog(9305, 30), 0, false},
        {"a damaged row's duration far below 0", ConstantLog(9305, 30), -1'862'207'970, false},
        {"a log under one second", ConstantLog(9305, 0), 30, true},  // its last second is 1
        {"every stamp at the start", {500, -1, 1000, 1000, 1000, 1000}, 30, false},
    };
    for (const Case& c : cases) {
        Calculator calculator;
        ASSERT_TRUE(calculator.Analyse(7.5f, c.log, kOneMagnet, c.duration, 1)) << c.what;
        ExpectFiniteResults(calculator, c.what);
        if (!c.powered) {
            EXPECT_EQ(calculator.GetPeakPower(), 0) << c.what;
            EXPECT_EQ(calculator.GetMinPower(), 0) << c.what;
            EXPECT_EQ(calculator.GetMeanPower(), 0) << c.what;
        }
        if (calculator.GetSecondTable().size() <= 1) {
            EXPECT_EQ(calculator.GetPowerDropRate(), 0) << c.what;
        }
        if (c.duration <= 0) {
            EXPECT_EQ(calculator.GetWork(), 0) << c.what;
        }
    }
}

TEST(ZorqAnalysisCalculator, StampsBeyondTheSecondNumbersRangeStayDefined) {
    // 40 000 s between the first and last stamp: tick differences beyond 32
    // bits and second numbers beyond 16.
    std::vector<int32_t> log = {-1, -1'150'000'000};
    for (int64_t t = 57'600; t <= int64_t{40'000} * 57'600; t += 57'600)
        log.push_back(static_cast<int32_t>(-1'150'000'000 + t));
    Calculator c;
    ASSERT_TRUE(c.Analyse(7.5f, log, kOneMagnet, 100'000, 1));
    ExpectFiniteResults(c, "40 000 s");
    EXPECT_FALSE(c.GetSecondTable().empty());
}

TEST(ZorqAnalysisCalculator, AFailedComputationIsShownWithItsReason) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    RecordingPrompts prompts;
    EXPECT_TRUE(zorq_analysis::RunAnalysisSteps([] {}));
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_FALSE(zorq_analysis::RunAnalysisSteps([] { throw std::length_error("vector too long"); }));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts()[0],
              TextCtrl::Instance().GetText("CIxoTesvalZorqAnalysisCalculator", "_ErrorAnalyzing") +
                  "\n\nvector too long");
    EXPECT_FALSE(TextCtrl::Instance().GetText("CIxoTesvalZorqAnalysisCalculator", "_ErrorAnalyzing").empty());
}
