// The anaerobic bout analysis per flywheel pulse: a 999-s bout (the longest a
// protocol allows) at six magnets and about 200 rpm, some 74 000 pulses,
// against a 30-s bout at the same cadence, so the cost per pulse must not grow
// with the bout.
// Usage: tesval_bench_zorq_analysis [--runs n]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "support/ZorqBenchLogs.h"
#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"

namespace {

// 200 pedal rpm x 52/14 flywheel revolutions x 6 magnets: a pulse every 775 ticks.
constexpr int32_t kInterval = 775;
constexpr double kSixMagnets = 0.0449;

std::vector<int32_t> BoutLog(int32_t seconds) { return zorq_bench::BoutLog(seconds, kInterval); }

// Median microseconds per log entry over `runs` analyses.
double MicrosecondsPerPulse(const std::vector<int32_t>& log, int32_t seconds, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        TesvalZorqAnalysisCalculator calculator;
        times.push_back(bench::TimeSeconds([&] {
            if (!calculator.Analyse(7.5f, log, kSixMagnets, seconds, 1)) std::abort();
        }));
        if (calculator.GetPulseSeries().empty()) std::abort();
    }
    return bench::Median(times) * 1e6 / static_cast<double>(log.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }
    const std::vector<int32_t> longBout = BoutLog(999), shortBout = BoutLog(30);
    // The short bout runs as many times as the long one has pulses more, so
    // both medians rest on the same amount of work.
    const int shortRuns = runs * static_cast<int>(longBout.size() / shortBout.size());
    const double floor = MicrosecondsPerPulse(shortBout, 30, shortRuns);
    const double measured = MicrosecondsPerPulse(longBout, 999, runs);
    std::printf("anaerobic analysis, %zu and %zu pulses, median of %d and %d runs\n", longBout.size(),
                shortBout.size(), runs, shortRuns);
    bench::PrintHeader();
    bench::Print("analysis of a 999-s bout, per pulse", measured, floor, "us");
    return 0;
}
