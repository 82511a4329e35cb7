// An empty maximised main window: what any Qt program costs to start and to idle.
// With --report-first-paint it says so on descriptor 3 once its first frame is
// drawn and ends (the start benchmark's floor).
#include <QApplication>
#include <QMainWindow>
#include <cstring>

#include "FirstPaintReport.h"

int main(int argc, char* argv[]) {
    const bool report = argc > 1 && std::strcmp(argv[1], "--report-first-paint") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    bench::FirstPaintReport watch;
    if (report) window.installEventFilter(&watch);
    window.showMaximized();
    return application.exec();
}
