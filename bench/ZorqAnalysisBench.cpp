// The anaerobic bout analysis. First against its one-pass floor
// (ZorqOnePass.h): the Wingate window's bout, 6000 s at six magnets and
// 100 rpm (about 220 000 pulses), analysed by the program and by the floor
// in turns, CPU time of the thread; the floor must give the same curves and
// tables. Then the cost per pulse of a 999-s bout at six magnets and about
// 200 rpm (some 74 000 pulses) against a 30-s bout at the same cadence, so the
// cost per pulse must not grow with the bout.
// Usage: tesval_bench_zorq_analysis [--runs n]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "ZorqOnePass.h"
#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"
#include "config/Settings.h"
#include "support/ZorqBenchLogs.h"

namespace {

// 200 pedal rpm x 52/14 flywheel revolutions x 6 magnets: a pulse every 775 ticks.
constexpr int32_t kInterval = 775;
// 100 rpm: a pulse every 1551 ticks.
constexpr int32_t kWingateInterval = 1551;
constexpr int32_t kWingateSeconds = 6000;
constexpr double kSixMagnets = 0.0449;
constexpr float kBrakeKg = 7.5f;

double AnalysisSeconds(const std::vector<int32_t>& log, int32_t seconds) {
    TesvalZorqAnalysisCalculator calculator;
    const double time = bench::CpuSeconds([&] {
        if (!calculator.Analyse(kBrakeKg, log, kSixMagnets, seconds, 1)) std::abort();
    });
    if (calculator.GetPulseSeries().empty()) std::abort();
    return time;
}

double FloorSeconds(const std::vector<int32_t>& log, int32_t seconds) {
    zorq_floor::Results results;
    const double time =
        bench::CpuSeconds([&] { results = zorq_floor::Analyse(log, 6, kBrakeKg, FlywheelInertia, seconds); });
    if (results.pulses.empty()) std::abort();
    return time;
}

// Median microseconds per log entry over `runs` analyses.
double MicrosecondsPerPulse(const std::vector<int32_t>& log, int32_t seconds, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(AnalysisSeconds(log, seconds));
    return bench::Median(times) * 1e6 / static_cast<double>(log.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }

    const std::vector<int32_t> wingate = zorq_bench::BoutLog(kWingateSeconds, kWingateInterval);
    {
        // The floor does all the program does, or its time says nothing.
        TesvalZorqAnalysisCalculator program;
        if (!program.Analyse(kBrakeKg, wingate, kSixMagnets, kWingateSeconds, 1) ||
            !zorq_floor::SameAsProgram(
                zorq_floor::Analyse(wingate, 6, kBrakeKg, FlywheelInertia, kWingateSeconds), program))
            std::abort();
    }
    std::vector<double> floors, analyses;
    for (int run = 0; run < runs; ++run) {
        floors.push_back(FloorSeconds(wingate, kWingateSeconds));
        analyses.push_back(AnalysisSeconds(wingate, kWingateSeconds));
    }

    const std::vector<int32_t> longBout = zorq_bench::BoutLog(999, kInterval);
    const std::vector<int32_t> shortBout = zorq_bench::BoutLog(30, kInterval);
    // The short bout runs as many times as the long one has pulses more, so
    // both medians rest on the same amount of work.
    const int shortRuns = runs * static_cast<int>(longBout.size() / shortBout.size());
    const double perPulseFloor = MicrosecondsPerPulse(shortBout, 30, shortRuns);
    const double perPulse = MicrosecondsPerPulse(longBout, 999, runs);

    std::printf(
        "anaerobic analysis: a 6000-s bout (%zu pulses) in turns with its one-pass floor, CPU time, median "
        "of %d; then %zu and %zu pulses, median of %d and %d runs\n",
        wingate.size(), runs, longBout.size(), shortBout.size(), runs, shortRuns);
    bench::PrintHeader();
    bench::Print("analysis of a 6000-s bout", bench::Median(analyses) * 1e3, bench::Median(floors) * 1e3,
                 "ms");
    bench::Print("analysis of a 999-s bout, per pulse", perPulse, perPulseFloor, "us");
    return 0;
}
