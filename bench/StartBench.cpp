// Program start to the end of the first complete paint of the main window with
// its browser filled (not the earlier frame that says the database is loading),
// offscreen. Its floor is a minimal program showing a maximised QMainWindow:
// empty with a new database (tesval_bench_empty_window), and with a file given,
// holding a tree of that file's groups and their persons (--tree-floor,
// tesval_bench_group_tree). Each is started as a fresh process, timed from
// fork to the child's word that its frame is drawn, all in turns so that a
// change in the machine's load meets each; beside it the CPU time the child
// took until then, which a loaded machine moves less. Then the start to the
// end of the window's first frame, which comes before the database is read,
// against the empty window.
// The main program starts in a fresh home folder with an empty settings file
// and either a new database or a copy of the one given, the same copy for
// every start, and with no serial port (an empty TESVAL_PORTS); a box it shows
// fails the benchmark with the box's text. With --in-place the file itself is started on instead of a
// copy (the large file, for which the disk has no room twice); the benchmark
// fails if the file changed meanwhile.
// Usage: tesval_bench_start --floor path [--database file --tree-floor path [--in-place]] [--runs n]
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "FirstPaintReport.h"
#include "ProgramHome.h"
#include "ProgramWindow.h"
#include "app/ui/TesvalMainForm.h"

namespace {

namespace fs = std::filesystem;

// As the program's main does. `untilFilled`: the word comes with the frame of
// the browser filled with the database's persons; otherwise with the window's
// first frame, which says the database is loading.
int RunProgram(int argc, char* argv[], bool untilFilled) {
    bench::ProgramWindow program(argc, argv, bench::ReportBoxToParent);
    TTesvalMainForm& window = program.Window();
    if (!program.Start()) return 1;
    bench::FirstPaintReport watch;
    if (untilFilled)
        QObject::connect(&window, &TTesvalMainForm::StartFinished, &watch,
                         [&](TTesvalMainForm::StartupOutcome outcome) {
                             if (outcome == TTesvalMainForm::StartupOutcome::Run && window.Browser())
                                 window.Browser()->installEventFilter(&watch);
                         });
    else
        window.installEventFilter(&watch);
    window.showMaximized();
    return QApplication::exec();
}

// One start: seconds from fork to the end of the child's first paint, and
// the CPU seconds the child had taken by then; -1 when it never came. `box`:
// the text of the box the program showed instead.
struct Start {
    double seconds = -1;
    double cpu = -1;
    std::string box;
};

// `passDatabase`: the database file of the child's home follows `argument`.
Start StartOnce(const std::string& program, const char* argument, const std::string& database,
                bool passDatabase = false) {
    const bench::ProgramHome home("start", database);
    int report[2];
    if (pipe(report) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(report[1], bench::kFirstPaintFd);
        home.Enter();
        const std::string file = home.DatabaseFile().string();
        execl(program.c_str(), program.c_str(), argument, passDatabase ? file.c_str() : nullptr,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    pollfd wait{report[0], POLLIN, 0};
    Start result;
    char word[bench::kFirstPaintWordSize] = {};
    const ssize_t n = child > 0 && poll(&wait, 1, 60'000) == 1 ? read(report[0], word, sizeof word) : 0;
    if (n == static_cast<ssize_t>(sizeof word) && word[0] == bench::kPaintedMark) {
        result.seconds = bench::Seconds(std::chrono::steady_clock::now() - start);
        std::memcpy(&result.cpu, word + 1, sizeof result.cpu);
    }
    result.box = bench::BoxReported(report[0], word, n);
    close(report[0]);
    if (child > 0) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    return result;
}

// Medians of the starts' wall and CPU times, in ms.
struct StartMedians {
    double wall, cpu;
};
StartMedians MediansOf(const std::vector<Start>& starts) {
    std::vector<double> wall, cpu;
    for (const Start& s : starts) {
        wall.push_back(s.seconds * 1e3);
        cpu.push_back(s.cpu * 1e3);
    }
    return {bench::Median(wall), bench::Median(cpu)};
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && (std::string(argv[1]) == "--child" || std::string(argv[1]) == "--child-first-frame")) {
        int childArgc = 1;
        return RunProgram(childArgc, argv, std::string(argv[1]) == "--child");
    }
    std::string database, floor, treeFloor;
    int runs = 5;
    bool inPlace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--in-place") {
            inPlace = true;
            continue;
        }
        if (i + 1 == argc) break;
        if (arg == "--database")
            database = argv[++i];
        else if (arg == "--floor")
            floor = argv[++i];
        else if (arg == "--tree-floor")
            treeFloor = argv[++i];
        else if (arg == "--runs")
            runs = std::atoi(argv[++i]);
    }
    if (floor.empty() || runs <= 0 || database.empty() != treeFloor.empty() ||
        (inPlace && database.empty())) {
        std::fprintf(stderr,
                     "usage: %s --floor path [--database file --tree-floor path [--in-place]] [--runs n]\n",
                     argv[0]);
        return 2;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::printf("start to the end of the first paint of the main window, offscreen, median of %d\n", runs);
    bench::PrintHeader();
    const bench::ScratchDatabase scratch(inPlace ? std::string() : database);
    const std::string file = inPlace ? database : scratch.Path();
    const bench::FileState before = inPlace ? bench::FileState::Of(file) : bench::FileState{};
    std::vector<Start> empty, tree, program, firstFrame;
    for (int r = 0; r < runs; ++r) {
        empty.push_back(StartOnce(floor, "--report-first-paint", ""));
        if (!treeFloor.empty()) tree.push_back(StartOnce(treeFloor, "--report-first-paint", file, true));
        program.push_back(StartOnce(self, "--child", file));
        firstFrame.push_back(StartOnce(self, "--child-first-frame", file));
        for (const Start* s : {&program.back(), &firstFrame.back()})
            if (!s->box.empty()) {
                std::fprintf(stderr, "the program showed a box, which would wait for a user: %s\n",
                             s->box.c_str());
                return 1;
            }
        if (empty.back().seconds < 0 || program.back().seconds < 0 || firstFrame.back().seconds < 0 ||
            (!tree.empty() && tree.back().seconds < 0)) {
            std::fprintf(stderr, "a program painted nothing within a minute\n");
            return 1;
        }
    }
    const StartMedians started = MediansOf(program), emptyFloor = MediansOf(empty);
    const StartMedians floorOfFile = database.empty() ? emptyFloor : MediansOf(tree);
    bench::Print(database.empty() ? "start, new database" : "start, the database benchmark's file",
                 started.wall, floorOfFile.wall, "ms");
    bench::Print("  its CPU time", started.cpu, floorOfFile.cpu, "ms");
    // The window that appears before the database is read, saying it loads.
    bench::Print("  the window's first frame, loading", MediansOf(firstFrame).wall, emptyFloor.wall, "ms");
    // Told after the figures: another program may have written the file meanwhile.
    if (inPlace && !(bench::FileState::Of(file) == before)) {
        std::fprintf(stderr, "the database file given in place changed while the starts ran\n");
        return 1;
    }
    return 0;
}
