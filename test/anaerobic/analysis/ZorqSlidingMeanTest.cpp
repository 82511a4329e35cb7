// The window means kept as running sums: the sliding mean itself, and the
// analysis over the benchmarks' logs against the means taken afresh for every
// window, as they were before.
#include "anaerobic/analysis/ZorqSlidingMean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"
#include "anaerobic/analysis/ZorqRevolutionWindows.h"
#include "anaerobic/analysis/ZorqRunningAverage.h"
#include "anaerobic/analysis/ZorqSecondTables.h"
#include "anaerobic/analysis/ZorqSecondWindows.h"
#include "anaerobic/analysis/ZorqTestSupport.h"
#include "anaerobic/analysis/ZorqWindowSearch.h"
#include "support/ZorqBenchLogs.h"

using namespace zorq_analysis;

namespace {

// ---- the means as they were taken, window by window: the reference ----

std::optional<double> ReferenceMeanOfNonZero(const std::vector<double>& values, size_t first, size_t last) {
    // Zeros add nothing to the count either, so 0, 4, 0 has the mean 4 and not 4/3.
    double sum = 0;
    int64_t count = 0;
    // A last position past the end is cut to the list, and a first position after the last gives
    // an empty window. Both then end in the count below, which returns no value rather than
    // dividing by zero.
    for (size_t i = first; i <= last && i < values.size(); ++i) {
        if (values[i] != 0) {
            sum += values[i];
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
}

// Fills only PulseSeries and Powered. The peak and minimum stay unset here, so the test derives
// them from Powered with SummarisePower.
SecondWindowResults ReferenceSecondWindows(const PulseLists& lists, int32_t duration) {
    SecondWindowResults r;
    const MidpointSearch search(lists.Mids);
    for (size_t p = 0; p < lists.Mids.size(); ++p) {
        const double t = lists.Mids[p];
        // Written as a negation so that a midpoint that is no number is skipped too. A duration
        // below 1 leaves no midpoint that passes.
        if (!(t >= 0.5 && t <= duration - 0.5)) continue;
        // The window is open at its start and closed at its end: (t - 0.5, t + 0.5]. With
        // midpoints 0, 0.3, 0.7, 1.1 and 1.5, the pulse at 0.7 gets a = 0 + 1 = 1 and b = 3.
        const size_t a = search.LastAtOrBefore(t - 0.5) + 1, b = search.LastAtOrBefore(t + 0.5);
        // Starting at a + 1 leaves this range empty when the window holds a single position; the
        // pulse's own time then stands in below.
        const std::optional<double> time = ReferenceMeanOfNonZero(lists.Mids, a + 1, b);
        const std::optional<double> power = ReferenceMeanOfNonZero(lists.TotalPower, a, b);
        const std::optional<double> cadence = ReferenceMeanOfNonZero(lists.Cadence, a, b);
        r.PulseSeries.push_back({t, cadence.value_or(0), power.value_or(0)});
        // The test is for a value being present. A window whose powers are all zero has none, so
        // it shows as 0 in PulseSeries but gets no entry in Powered.
        if (power) r.Powered.push_back({t, time.value_or(t), *power});
    }
    return r;
}

// Scans the whole second again for every point and adds up in float, because the order and
// precision of the additions are part of the result being compared.
std::vector<SeriesPoint> ReferenceRunningAverage(const std::vector<SeriesPoint>& points) {
    std::vector<SeriesPoint> averaged;
    if (points.empty()) return averaged;
    const float lastTime = static_cast<float>(points.back().Time);
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = static_cast<float>(points[i].Time);
        // Skips times at or before 0 and times that are no number.
        if (!(t > 0)) continue;
        const float end = t + 1.0f;
        // Ends the whole series, not just this point, at the first second that reaches past the
        // last point's time. A second ending exactly on that time still counts.
        if (end > lastTime) break;
        float cadence = 0, power = 0;
        int count = 0;
        // The scan stops at the first point later than the end, even if an earlier time follows
        // it. The point at i itself always passes, so the count is at least 1 and the division is
        // sound.
        for (size_t j = i; j < points.size() && static_cast<float>(points[j].Time) <= end; ++j) {
            cadence += static_cast<float>(points[j].Cadence);
            power += static_cast<float>(points[j].Power);
            ++count;
        }
        averaged.push_back({(t + end) * 0.5f, cadence / static_cast<float>(count), power / static_cast<float>(count)});
    }
    return averaged;
}

// Averages the 2 * halfWidth positions from i - halfWidth + 1 to i + halfWidth. With a half width
// of 3, position 10 takes positions 8 to 13 and looks at the cadence of position 7 as well.
std::vector<SeriesPoint> ReferenceRevolutionPoints(const PulseLists& lists, int32_t halfWidth) {
    std::vector<SeriesPoint> points;
    const int64_t size = static_cast<int64_t>(lists.Mids.size());
    const int64_t powered = static_cast<int64_t>(lists.TotalPower.size());
    const double width = 2.0 * halfWidth;
    for (int64_t i = 0; i < size; ++i) {
        const int64_t before = i - halfWidth, lo = before + 1, hi = i + halfWidth;
        // Must come before the next check, which indexes the lists with these positions. The
        // signed type lets `before` go below zero, and the power lists may be shorter than the
        // midpoints.
        if (before < 0 || hi >= size || hi >= powered) continue;
        if (!(lists.Mids[lo] > 0) || lists.Cadence[before] == 0 || lists.Cadence[hi] == 0) continue;
        // Unlike the second windows, the sums are divided by the full width, so a zero cadence or
        // power inside the window lowers the mean.
        double cadence = 0, brake = 0, flywheel = 0;
        for (int64_t k = lo; k <= hi; ++k) {
            cadence += lists.Cadence[k];
            brake += lists.BrakePower[k];
            flywheel += lists.FlywheelPower[k];
        }
        points.push_back({lists.Mids[i], cadence / width, brake / width + flywheel / width});
    }
    return points;
}

// ---- comparing ----

constexpr double kSlidingTolerance = 1e-5;

::testing::AssertionResult CloseToBefore(double now, double before) {
    // The tolerance is relative: around 500 it allows a difference of about 0.005. Two zeros
    // agree, but zero against any other value fails, as does a value that is no number.
    if (std::abs(now - before) <= kSlidingTolerance * std::max(std::abs(now), std::abs(before)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << now << " against " << before;
}

// The times are compared exactly because no running sum goes into them; only the means may differ
// by rounding. A failed ASSERT leaves this helper, not the test that called it.
void ExpectSeriesAsBefore(const std::vector<SeriesPoint>& now, const std::vector<SeriesPoint>& before,
                      const std::string& what) {
    ASSERT_EQ(now.size(), before.size()) << what;
    for (size_t i = 0; i < now.size(); ++i) {
        ASSERT_EQ(now[i].Time, before[i].Time) << what << ", point " << i;
        ASSERT_TRUE(CloseToBefore(now[i].Cadence, before[i].Cadence)) << what << ", cadence " << i;
        ASSERT_TRUE(CloseToBefore(now[i].Power, before[i].Power)) << what << ", power " << i;
    }
}

void ExpectTableAsBefore(const SecondTable& now, const SecondTable& before, const std::string& what) {
    // Equal keys are required first, so the lookups with at() below cannot throw.
    ASSERT_EQ(zorq_test::Seconds(now), zorq_test::Seconds(before)) << what;
    for (const auto& [second, means] : now) {
        EXPECT_TRUE(CloseToBefore(means.first, before.at(second).first)) << what << ", cadence of " << second;
        EXPECT_TRUE(CloseToBefore(means.second, before.at(second).second)) << what << ", power of " << second;
    }
}

}  // namespace

TEST(ZorqSlidingMean, TheMeanOfTheNonZeroValuesFollowsTheWindowWhereverItMoves) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {0, 4, 0, 8, 2, 0, 6, 1e15, 3, 5, inf, 7};
    // One object goes through all the moves, so each mean depends on what the earlier moves left
    // in its sums. Reordering the cases changes what they test.
    SlidingNonZeroMean mean(values);
    struct Move {
        const char* what;
        size_t first, last;
    };
    // After the infinite value the window holds only 7. Subtracting infinity from an infinite sum
    // gives no number, so leaving that value behind takes more than a subtraction.
    const Move moves[] = {
        {"the start", 0, 2},      {"growing", 0, 4},        {"sliding on", 2, 6},
        {"past a large value", 6, 8},  {"beyond it", 8, 9},  {"back", 1, 3},
        {"a jump", 5, 6},         {"an infinite value", 9, 11}, {"after it", 11, 11},
        {"only zeros", 5, 5},     {"beyond the list", 9, 40}, {"empty", 7, 6},
    };
    for (const Move& m : moves) {
        mean.MoveTo(m.first, m.last);
        const std::optional<double> expected = ReferenceMeanOfNonZero(values, m.first, m.last);
        ASSERT_EQ(mean.Mean().has_value(), expected.has_value()) << m.what;
        // Infinities are compared with EXPECT_EQ, since EXPECT_DOUBLE_EQ would also accept the
        // largest finite doubles as close enough.
        if (expected && std::isfinite(*expected)) {
            EXPECT_DOUBLE_EQ(*mean.Mean(), *expected) << m.what;
        } else if (expected) {
            EXPECT_EQ(*mean.Mean(), *expected) << m.what;
        }
    }
}

TEST(ZorqSlidingMean, TheRunningAverageTakesEachPointsSecondWhateverOrderTheTimesCome) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<SeriesPoint> points;
    };
    // In the second case the point at 1.4 reaches to 2.4 and takes in 2.0, but the next, at 0.9,
    // ends at 1.9 and must let it go again: its cadence is (30 + 40) / 2 = 35. In the last case
    // the bad cadence spoils the seconds from 0.3 and 0.6 only; the one from 1.0 must read 35
    // again.
    const Case cases[] = {
        {"rising", {{0.2, 10, 100}, {0.7, 20, 200}, {1.1, 30, 300}, {1.5, 40, 400}, {2.6, 50, 500}, {3.9, 0, 0}}},
        {"a second that ends earlier",
         {{0.5, 10, 100}, {1.4, 20, 200}, {0.9, 30, 300}, {1.2, 40, 400}, {2.0, 50, 500}, {3.0, 60, 600}}},
        {"points at and before the start", {{-0.5, 5, 50}, {0, 10, 100}, {0.4, 20, 200}, {1.3, 30, 300}, {2.5, 0, 0}}},
        {"a point that is no number",
         {{0.3, 10, 100}, {0.6, nan, 200}, {1.0, 30, 300}, {1.8, 40, 400}, {2.5, 50, 500}, {3.5, 60, 600}}},
    };
    for (const Case& c : cases) {
        std::vector<SeriesPoint> averaged;
        AppendRunningAverage(c.points, averaged);
        const std::vector<SeriesPoint> expected = ReferenceRunningAverage(c.points);
        ASSERT_EQ(averaged.size(), expected.size()) << c.what;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(averaged[i].Time, expected[i].Time) << c.what << ", " << i;
            // A value that is no number never equals itself, so both sides are first checked for
            // being one.
            EXPECT_EQ(std::isnan(averaged[i].Cadence), std::isnan(expected[i].Cadence)) << c.what << ", " << i;
            if (!std::isnan(expected[i].Cadence)) {
                EXPECT_FLOAT_EQ(averaged[i].Cadence, expected[i].Cadence);
            }
            EXPECT_FLOAT_EQ(averaged[i].Power, expected[i].Power) << c.what << ", " << i;
        }
    }
}

TEST(ZorqSlidingMean, TheAnalysisGivesItsEarlierResultsOverTheBenchmarksLogs) {
    // The logs the analysis and window benchmarks time: six magnets at 200 and
    // at 100 rpm, from 30 s to the 6000 s of the Wingate window's bout.
    struct Log {
        int32_t seconds, interval;
    };
    const Log logs[] = {{30, 775}, {999, 775}, {60, 1551}, {600, 1551}, {6000, 1551}};
    constexpr int32_t kMagnets = 6;
    for (const Log& l : logs) {
        const std::string what = std::to_string(l.seconds) + " s every " + std::to_string(l.interval);
        const std::vector<int32_t> log = zorq_bench::BoutLog(l.seconds, l.interval);
        // Brake weight, magnets and duration must match those given to the calculator further
        // down, or its tables would describe another bout than the reference.
        const PulseLists lists = ComputePulseLists(ScanLog(log), {kMagnets, 7.5f, FlywheelInertia, l.seconds});

        const SecondWindowResults now = ComputeSecondWindows(lists, l.seconds);
        const SecondWindowResults before = ReferenceSecondWindows(lists, l.seconds);
        ExpectSeriesAsBefore(now.PulseSeries, before.PulseSeries, what + ", pulses");
        ASSERT_EQ(now.Powered.size(), before.Powered.size()) << what;
        for (size_t i = 0; i < now.Powered.size(); ++i) {
            ASSERT_TRUE(CloseToBefore(now.Powered[i].MeanTime, before.Powered[i].MeanTime)) << what << ", " << i;
            ASSERT_TRUE(CloseToBefore(now.Powered[i].Power, before.Powered[i].Power)) << what << ", " << i;
        }

        std::vector<SeriesPoint> averages;
        AppendRunningAverage(now.PulseSeries, averages);
        // Each side averages its own pulse series, so this covers the rounding of both steps
        // together.
        ExpectSeriesAsBefore(averages, ReferenceRunningAverage(before.PulseSeries), what + ", average");
        // For six magnets the half widths are 3 and 12, giving windows of 6 and 24 positions.
        for (int32_t halfWidth : {RevolutionHalfWidth(kMagnets), CrankHalfWidth(kMagnets)}) {
            const std::string of = what + ", revolutions of " + std::to_string(2 * halfWidth);
            const std::vector<SeriesPoint> points = ComputeRevolutionPoints(lists, halfWidth).Points;
            const std::vector<SeriesPoint> pointsBefore = ReferenceRevolutionPoints(lists, halfWidth);
            ExpectSeriesAsBefore(points, pointsBefore, of);
            // Declared inside the loop because AppendRunningAverage adds to what is already there.
            std::vector<SeriesPoint> revolutions;
            AppendRunningAverage(points, revolutions);
            ExpectSeriesAsBefore(revolutions, ReferenceRunningAverage(pointsBefore), of + ", averaged");
        }

        TesvalZorqAnalysisCalculator calculator;
        ASSERT_TRUE(calculator.Analyse(7.5f, log, zorq_test::kSixMagnets, l.seconds, 1)) << what;
        SecondTable seconds = BuildSecondTable(before.PulseSeries, l.seconds);
        // This call can add a second to the table it reads, so `seconds` is compared only
        // afterwards, in the state the call leaves it.
        const SecondTable fives = BuildFiveSecondTable(seconds).Table;
        ExpectTableAsBefore(calculator.GetSecondTable(), seconds, what + ", seconds");
        ExpectTableAsBefore(calculator.GetFiveSecondTable(), fives, what + ", five seconds");
        // The bounds are those the reference used to choose its windows.
        const PowerSummary power = SummarisePower(before.Powered, 0.5, l.seconds - 0.5);
        EXPECT_TRUE(CloseToBefore(static_cast<double>(calculator.GetPeakPower()), power.PeakPower)) << what;
        EXPECT_TRUE(CloseToBefore(static_cast<double>(calculator.GetMinPower()), power.MinPower)) << what;
        // A steady bout has many windows within rounding of its peak, so the
        // peak's time may be another of them: one that was as high before.
        const double peakTime = static_cast<double>(calculator.GetTimeAtPeakPower());
        // Looks for the nearest mean time rather than an equal one, as the reported time may
        // differ by rounding.
        const auto peakWindow =
            std::min_element(before.Powered.begin(), before.Powered.end(), [&](const auto& x, const auto& y) {
                return std::abs(x.MeanTime - peakTime) < std::abs(y.MeanTime - peakTime);
            });
        // The search gives end() only when no window has power; it must be ruled out before the
        // result is dereferenced.
        ASSERT_NE(peakWindow, before.Powered.end()) << what;
        EXPECT_TRUE(CloseToBefore(peakWindow->Power, power.PeakPower)) << what << " at " << peakTime;
    }
}
