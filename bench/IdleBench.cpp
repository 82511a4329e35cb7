// CPU that a program burns while it idles: started offscreen in a fresh home
// folder holding an empty settings file and the database folder (so it opens
// a new database at once, asks nothing, and searches every port for an
// ergometer, none of which answers), left to settle, then measured over a
// span of seconds. The floor is an empty maximised main window measured the same
// way; the two run in turns (floor, program, floor, program, ...) so that a change
// in the machine's load meets both, and the medians are compared.
// Usage: tesval_bench_idle --program path --floor path [--seconds n] [--settle n] [--runs n]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "ProgramHome.h"

namespace {

// User and system CPU of the process and all its threads, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stoull(field);
        if (n == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Percent of one core over `seconds`, after `settle` seconds of start-up; -1 when the program ended.
double IdlePercent(const std::string& program, int settle, int seconds) {
    const bench::ProgramHome home("idle");
    const pid_t child = fork();
    if (child == 0) {
        home.Enter();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return -1;
    std::this_thread::sleep_for(std::chrono::seconds(settle));
    const double before = CpuSeconds(child);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = CpuSeconds(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (before < 0 || after < 0) return -1;
    return (after - before) / seconds * 100.0;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program, floor;
    int seconds = 30, settle = 3, runs = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--program") program = argv[i + 1];
        else if (arg == "--floor") floor = argv[i + 1];
        else if (arg == "--seconds") seconds = std::atoi(argv[i + 1]);
        else if (arg == "--settle") settle = std::atoi(argv[i + 1]);
        else if (arg == "--runs")
            runs = std::atoi(argv[i + 1]);
    }
    if (program.empty() || floor.empty() || seconds <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s --program path --floor path [--seconds n] [--settle n] [--runs n]\n",
                     argv[0]);
        return 2;
    }
    std::printf("idle, %d s after %d s of start-up, no ergometer answering, median of %d\n", seconds, settle,
                runs);
    bench::PrintHeader();
    std::vector<double> measuredRuns, floorRuns;
    for (int r = 0; r < runs; ++r) {
        floorRuns.push_back(IdlePercent(floor, settle, seconds));
        measuredRuns.push_back(IdlePercent(program, settle, seconds));
        if (measuredRuns.back() < 0 || floorRuns.back() < 0) {
            std::fprintf(stderr, "a program ended before it was measured\n");
            return 1;
        }
    }
    const double measured = bench::Median(measuredRuns);
    const double base = bench::Median(floorRuns);
    bench::Print("idle CPU, % of one core", measured, base, "%");
    bench::PrintLimit("idle CPU above the empty window", measured - base, 1, "%");
    return 0;
}
