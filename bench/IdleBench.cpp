// CPU that the program burns while it idles: started offscreen, as its main
// starts it, in a fresh process and home folder holding an empty settings file
// and the database folder (so it opens a new database at once and asks
// nothing), with no serial port (an empty TESVAL_PORTS: its ergometer search
// runs and finds none), left to settle, then measured over a span of seconds.
// A box the program shows fails the benchmark with the box's text. The floor
// is an empty maximised main window measured the same way; the two run in
// turns (floor, program, floor, program, ...) so that a change in the
// machine's load meets both, and the medians are compared.
// Usage: tesval_bench_idle --floor path [--seconds n] [--settle n] [--runs n]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "FirstPaintReport.h"
#include "ProgramHome.h"
#include "ProgramWindow.h"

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

// The program as its main runs it, in the child.
int RunProgram(char* argv0) {
    int argc = 1;
    char* argv[] = {argv0, nullptr};
    bench::ProgramWindow program(argc, argv, bench::ReportBoxToParent);
    if (!program.Start()) return 1;
    program.Window().showMaximized();
    return QApplication::exec();
}

// Nullopt when the child goes on for `seconds`; else it ended, with the text
// of the box it showed ("" when it showed none).
std::optional<std::string> EndWithin(int report, int seconds) {
    pollfd wait{report, POLLIN, 0};
    if (poll(&wait, 1, seconds * 1000) != 1) return std::nullopt;
    char start[64];
    return bench::BoxReported(report, start, read(report, start, sizeof start));
}

// Percent of one core over `seconds`, after `settle` seconds of start-up; -1
// when the program ended. `self`: the program is this benchmark with --child.
double IdlePercent(const std::string& program, bool self, int settle, int seconds, std::string& box) {
    const bench::ProgramHome home("idle");
    int report[2];
    if (pipe(report) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(report[1], bench::kFirstPaintFd);
        home.Enter();
        execl(program.c_str(), program.c_str(), self ? "--child" : nullptr, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        return -1;
    }
    auto ended = EndWithin(report[0], settle);
    const double before = ended ? -1 : CpuSeconds(child);
    if (!ended) ended = EndWithin(report[0], seconds);
    const double after = ended ? -1 : CpuSeconds(child);
    box = ended.value_or("");
    close(report[0]);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (before < 0 || after < 0) return -1;
    return (after - before) / seconds * 100.0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::string(argv[1]) == "--child") return RunProgram(argv[0]);
    std::string floor;
    int seconds = 30, settle = 3, runs = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--floor") floor = argv[i + 1];
        else if (arg == "--seconds") seconds = std::atoi(argv[i + 1]);
        else if (arg == "--settle") settle = std::atoi(argv[i + 1]);
        else if (arg == "--runs")
            runs = std::atoi(argv[i + 1]);
    }
    if (floor.empty() || seconds <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s --floor path [--seconds n] [--settle n] [--runs n]\n", argv[0]);
        return 2;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::printf("idle, %d s after %d s of start-up, no serial port, median of %d\n", seconds, settle, runs);
    bench::PrintHeader();
    std::vector<double> measuredRuns, floorRuns;
    for (int r = 0; r < runs; ++r) {
        std::string box;
        floorRuns.push_back(IdlePercent(floor, false, settle, seconds, box));
        measuredRuns.push_back(IdlePercent(self, true, settle, seconds, box));
        if (!box.empty()) {
            std::fprintf(stderr, "the program showed a box, which would wait for a user: %s\n", box.c_str());
            return 1;
        }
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
