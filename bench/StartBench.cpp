// Program start to the first painted main window, offscreen, against an empty
// maximised QMainWindow: each is started as a fresh process of this program,
// timed from fork to the child's word that its window received its first paint.
// The main program starts in a fresh home folder with an empty settings file
// and either a new database or a copy of the one given, the same copy for
// every start.
// Usage: tesval_bench_start [--database file] [--runs n]
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "ProgramHome.h"
#include "app/ui/ProgramTexts.h"
#include "app/ui/TesvalApplication.h"
#include "app/ui/TesvalMainForm.h"
#include "app/ui/WindowFactory.h"
#include "base/ui/QtBeeper.h"
#include "base/ui/QtUserPrompts.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/UiServices.h"
#include "device/TesvalErgometerAccess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReportFd = 3;  // where a child says that it painted

// Tells the parent at the window's first paint, then ends the program.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            const char done = '!';
            if (write(kReportFd, &done, 1) != 1) std::_Exit(1);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool reported_ = false;
};

int RunEmptyWindow(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    FirstPaint watch;
    window.installEventFilter(&watch);
    window.showMaximized();
    return application.exec();
}

// As the program's main does.
int RunProgram(int argc, char* argv[]) {
    QtUiServices ui;
    TesvalApplication application(argc, argv, ui);
    InstallProgramTexts();
    QtUserPrompts prompts(ui, ProgramCommandModeReset());
    UserPrompts::Install(&prompts);
    QtBeeper beeper;
    Beeper::Install(&beeper);
    WindowFactory windows;
    ShellOpener shell;
    TesvalErgometerAccess ergometers;
    int rc = 1;
    {
        TTesvalMainForm window({ui, windows, shell, ergometers});
        const TTesvalMainForm::StartupOptions options{{}, QDir::currentPath().toStdString()};
        if (window.Start(options) != TTesvalMainForm::StartupOutcome::Terminate) {
            FirstPaint watch;
            window.installEventFilter(&watch);
            window.showMaximized();
            rc = application.exec();
        }
    }
    Beeper::Install(nullptr);
    UserPrompts::Install(nullptr);
    return rc;
}

// Seconds from fork to the child's first paint; -1 when it never came.
double StartSeconds(const char* self, const char* mode, const std::string& database) {
    const bench::ProgramHome home("start", database);
    int report[2];
    if (pipe(report) != 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(report[1], kReportFd);
        home.Enter();
        execl(self, self, "--child", mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    pollfd wait{report[0], POLLIN, 0};
    double seconds = -1;
    char done = 0;
    if (child > 0 && poll(&wait, 1, 60'000) == 1 && read(report[0], &done, 1) == 1)
        seconds = bench::Seconds(std::chrono::steady_clock::now() - start);
    close(report[0]);
    if (child > 0) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    return seconds;
}

double MedianStart(const char* self, const char* mode, const std::string& database, int runs) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const double s = StartSeconds(self, mode, database);
        if (s < 0) return -1;
        times.push_back(s);
    }
    return bench::Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        int childArgc = 1;
        return mode == "program" ? RunProgram(childArgc, argv) : RunEmptyWindow(childArgc, argv);
    }
    std::string database;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--database") database = argv[i + 1];
        else if (arg == "--runs") runs = std::atoi(argv[i + 1]);
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::printf("start to the first painted main window, offscreen, median of %d\n", runs);
    bench::PrintHeader();
    const bench::ScratchDatabase scratch(database);
    const double empty = MedianStart(self.c_str(), "empty", "", runs);
    const double program = MedianStart(self.c_str(), "program", scratch.Path(), runs);
    if (empty < 0 || program < 0) {
        std::fprintf(stderr, "a program painted nothing within a minute\n");
        return 1;
    }
    bench::Print(database.empty() ? "start, new database" : "start, the database benchmark's file", program * 1e3, empty * 1e3,
                 "ms");
    return 0;
}
