#pragma once
// What every benchmark prints: a figure, the floor measured in the same run
// for the same work, and their ratio. scripts/bench collects these lines.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline void PrintHeader() { std::printf("%-46s %14s %14s %8s\n", "figure", "measured", "floor", "ratio"); }

inline void Print(const std::string& name, double measured, double floor, const char* unit) {
    // A floor below the measurement's resolution gives no ratio.
    if (floor <= 0) {
        std::printf("%-46s %11.3f %-2s %11.3f %-2s %7s\n", name.c_str(), measured, unit, floor, unit, "-");
    } else {
        std::printf("%-46s %11.3f %-2s %11.3f %-2s %7.2fx\n", name.c_str(), measured, unit, floor, unit,
                    measured / floor);
    }
    std::fflush(stdout);
}

// A figure without a floor of its own (a limit stands in for it).
inline void PrintLimit(const std::string& name, double measured, double limit, const char* unit) {
    std::printf("%-46s %11.3f %-2s %11.3f %-2s %7s\n", name.c_str(), measured, unit, limit, unit, "limit");
    std::fflush(stdout);
}

// A figure shown beside the others, such as a peak RSS, with no floor or limit.
inline void PrintValue(const std::string& name, double measured, const char* unit) {
    std::printf("%-46s %11.3f %-2s\n", name.c_str(), measured, unit);
    std::fflush(stdout);
}

inline double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class F>
double TimeSeconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The calling thread's CPU time so far, in seconds.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The calling thread's CPU time for f: a loaded machine's preemptions do not
// count, so figures of work that never waits stay comparable with their floor.
template <class F>
double CpuSeconds(F&& f) {
    const double start = ThreadCpuSeconds();
    f();
    return ThreadCpuSeconds() - start;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The number after "--runs" among the arguments, or `fallback` without one;
// 0 or less when it is no positive number, for the caller's usage message.
inline int RunsArgument(int argc, char* argv[], int fallback) {
    int runs = fallback;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--runs") runs = std::atoi(argv[i + 1]);
    return runs;
}

// A line of /proc/<process>/status in MB, such as "VmHWM" (peak) or "VmRSS";
// 0 when the process has no such line (one that has ended).
inline double StatusMb(const char* key, const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
    return 0;
}

// Starts the peak ("VmHWM") again from the present RSS, so that a later
// reading belongs to the work in between alone.
inline void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
