// A repeated-sprint test analysed as its window does: one 600-s bout at six
// magnets and 100 rpm (about 22 000 pulses) against ten 60-s bouts of the same
// pulses, so the cost of a test follows its pulses, not how they are split.
// And a bout comparison of 100 three-bout 30-s tests with the texts, ranges
// and points its window shows, against the 100 test analyses alone: the
// comparison should cost little beyond analysing its tests. Each figure and
// its floor run in turns; the page faults a run of the analyses meets are
// printed beside the first figure (memory the allocator hands out fresh).
// Usage: tesval_bench_zorq_bouts [--runs n]
#include <sys/resource.h>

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

// Analyses `test` with its indices.
void Analyse(CIxoTesvalZorqTest& test) {
    CIxoTesvalZorqAnalysis analysis(&test);
    if (analysis.GetWorkFatigueIndex() < 0 || !analysis.GetBoutAnalysis(0).IsAnalysed()) std::abort();
}

// The 100 tests' analyses alone.
void AnalyseEach(std::vector<CIxoTesvalZorqTest>& tests) {
    for (CIxoTesvalZorqTest& test : tests) {
        CIxoTesvalZorqAnalysis analysis(&test);
        if (analysis.GetWorkDecrement() < 0 || !analysis.GetBoutAnalysis(0).IsAnalysed()) std::abort();
    }
}

// Compares the tests and makes what the window shows of it.
void Compare(std::vector<CIxoTesvalZorqTest>& tests) {
    namespace view = bout_comparison_view;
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
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Medians of a figure and its floor, and of the minor page faults of one run of each.
struct Turns {
    double measured = 0, floor = 0;
    double measuredFaults = 0, floorFaults = 0;
};

// The floor and the program in turns, so that a change in the machine's load
// falls on both alike.
template <class Program, class Floor>
Turns TimeInTurns(int runs, Program&& program, Floor&& floor) {
    std::vector<double> measured, floors, measuredFaults, floorFaults;
    for (int run = 0; run < runs; ++run) {
        long faults = MinorFaults();
        floors.push_back(bench::TimeSeconds(floor));
        floorFaults.push_back(static_cast<double>(MinorFaults() - faults));
        faults = MinorFaults();
        measured.push_back(bench::TimeSeconds(program));
        measuredFaults.push_back(static_cast<double>(MinorFaults() - faults));
    }
    return {bench::Median(measured), bench::Median(floors), bench::Median(measuredFaults),
            bench::Median(floorFaults)};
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
    const Turns bouts = TimeInTurns(runs, [&] { Analyse(longBout); }, [&] { Analyse(tenBouts); });
    std::printf(
        "repeated-sprint analysis, %zu pulses in one bout and %zu in each of ten, median of %d runs\n",
        longBout.Bouts().front().FlyWheelLog.size(), tenBouts.Bouts().front().FlyWheelLog.size(), runs);
    bench::PrintHeader();
    bench::Print("analysis of one 600-s bout", bouts.measured * 1e3, bouts.floor * 1e3, "ms");
    bench::Print("  minor page faults a run", bouts.measuredFaults, bouts.floorFaults, "");

    std::vector<CIxoTesvalZorqTest> compared(100, TestOf(3, 30));
    for (size_t i = 0; i < compared.size(); ++i)
        compared[i].PersonWeight = 60'000 + 300 * static_cast<double>(i);
    const Turns comparison = TimeInTurns(runs, [&] { Compare(compared); }, [&] { AnalyseEach(compared); });
    bench::Print("comparison of 100 three-bout tests", comparison.measured * 1e3, comparison.floor * 1e3, "ms");
    return 0;
}
