// A repeated-sprint test analysed as its window does: one 600-s bout at six
// magnets and 100 rpm (about 22 000 pulses) against ten 60-s bouts of the same
// pulses, so the cost of a test follows its pulses, not how they are split.
// And a bout comparison of 100 three-bout 30-s tests with the texts, ranges
// and points its window shows, against the 100 test analyses alone: the
// comparison should cost little beyond analysing its tests.
// Usage: tesval_bench_zorq_bouts [--runs n]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "support/ZorqBenchLogs.h"
#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/compare/BoutComparison.h"
#include "anaerobic/compare/BoutComparisonView.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace {

// 100 pedal rpm x 52/14 flywheel revolutions x 6 magnets: a pulse every 1551 ticks.
constexpr int32_t kInterval = 1551;

CIxoTesvalZorqTest TestOf(int bouts, int32_t seconds) {
    CIxoTesvalZorqTest test;
    test.SamplingMagnets = 449;
    test.TestDuration = seconds;
    CIxoTesvalZorqBout bout;
    bout.BrakeWeight = 7.5;
    bout.Duration = seconds;
    bout.FlyWheelLog = zorq_bench::BoutLog(seconds, kInterval);
    for (int i = 0; i < bouts; ++i) test.AddBout(bout);
    return test;
}

// Median seconds of analysing `test` with its indices.
double AnalysisSeconds(CIxoTesvalZorqTest& test, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(bench::TimeSeconds([&] {
            CIxoTesvalZorqAnalysis analysis(&test);
            if (analysis.GetWorkFatigueIndex() < 0 || !analysis.GetBoutAnalysis(0).IsAnalysed()) std::abort();
        }));
    return bench::Median(times);
}

// Median seconds of the 100 tests' analyses alone.
double AnalysesSeconds(std::vector<CIxoTesvalZorqTest>& tests, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(bench::TimeSeconds([&] {
            for (CIxoTesvalZorqTest& test : tests) {
                CIxoTesvalZorqAnalysis analysis(&test);
                if (analysis.GetWorkDecrement() < 0 || !analysis.GetBoutAnalysis(0).IsAnalysed())
                    std::abort();
            }
        }));
    return bench::Median(times);
}

// Median seconds of comparing the tests and making what the window shows of it.
double ComparisonSeconds(std::vector<CIxoTesvalZorqTest>& tests, int runs) {
    namespace view = bout_comparison_view;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(bench::TimeSeconds([&] {
            BoutComparison comparison;
            for (CIxoTesvalZorqTest& test : tests) comparison.AddTest(&test);
            if (comparison.Compare() != static_cast<int>(tests.size())) std::abort();
            size_t shown = 0;
            for (const bool single : {true, false}) {
                for (size_t i = 0; i < comparison.Rows().size(); ++i)
                    shown += view::GridCells(comparison.Rows()[i], static_cast<int>(i), single)[4].size();
                shown += view::StatisticsLines(comparison, single)[0].size();
                shown += view::ChartPoints(comparison.Rows(), single)[0].size();
            }
            if (shown == 0) std::abort();
        }));
    return bench::Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }
    CIxoTesvalZorqTest longBout = TestOf(1, 600);
    CIxoTesvalZorqTest tenBouts = TestOf(10, 60);
    const double floor = AnalysisSeconds(tenBouts, runs);
    const double measured = AnalysisSeconds(longBout, runs);
    std::printf(
        "repeated-sprint analysis, %zu pulses in one bout and %zu in each of ten, median of %d runs\n",
        longBout.Bouts().front().FlyWheelLog.size(), tenBouts.Bouts().front().FlyWheelLog.size(), runs);
    bench::PrintHeader();
    bench::Print("analysis of one 600-s bout", measured * 1e3, floor * 1e3, "ms");

    std::vector<CIxoTesvalZorqTest> compared(100, TestOf(3, 30));
    for (size_t i = 0; i < compared.size(); ++i)
        compared[i].PersonWeight = 60'000 + 300 * static_cast<double>(i);
    const double analyses = AnalysesSeconds(compared, runs);
    const double comparison = ComparisonSeconds(compared, runs);
    bench::Print("comparison of 100 three-bout tests", comparison * 1e3, analyses * 1e3, "ms");
    return 0;
}
