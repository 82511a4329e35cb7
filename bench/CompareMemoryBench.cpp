// The RSS after ten group comparisons against the RSS after the open, both in
// this process, which does nothing else: a process that filled or read the
// file before keeps freed heap that the comparisons would reuse unseen. The
// open is the program's own start over the file, in a fresh home, shown
// offscreen until the browser has painted filled: what the user has on screen
// when a comparison is asked for. Each comparison is the WHO comparison window
// of one of the first ten groups, opened over the program's data as its
// browser opens it, shown until its chart has painted, and closed (and
// deleted) before the next; it records nothing in the file, and the benchmark
// fails if the file changed. Peak RSS beside it.
// Usage: tesval_bench_compare_memory --database file
#include <malloc.h>

#include <QApplication>
#include <QChartView>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "FirstPaint.h"
#include "ProgramHome.h"
#include "ProgramWindow.h"
#include "UnrecordedGroupCompare.h"
#include "base/ui/WindowContext.h"
#include "compare/ui/CompareChart.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"

namespace {

constexpr int kComparedGroups = 10;

// Opens, fills and paints the group's comparison, then closes it; its rows.
int CompareInWindow(WindowContext& context, CIxoBDataManager& data, int groupId) {
    QPointer<TWithinGroupCompareForm> form =
        new bench::UnrecordedGroupCompareForm(context, groupId, CompareTestType::WHO, data);
    int rows = 0;
    if (form->Open()) {
        rows = form->Model().RowCount();
        auto* view = form->Chart()->findChild<QChartView*>();
        if (!view) std::abort();
        bench::ShowUntilPainted(*form, *view->viewport());
        form->close();
    }
    // Closing deletes the window later, from the event loop, as in the program.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!form.isNull()) std::abort();
    return rows;
}

// Runs the program's start until its browser has painted filled; false when
// the start ended the program instead.
bool StartUntilBrowserPainted(TTesvalMainForm& window) {
    bench::PaintWatch filled;
    auto watchBrowser = [&](TTesvalMainForm::StartupOutcome outcome) {
        if (outcome == TTesvalMainForm::StartupOutcome::Run && window.Browser())
            window.Browser()->installEventFilter(&filled);
    };
    QObject::connect(&window, &TTesvalMainForm::StartFinished, &filled, watchBrowser);
    window.showMaximized();
    while (!filled.painted) {
        if (window.StartResult() &&
            (*window.StartResult() != TTesvalMainForm::StartupOutcome::Run || !window.Browser()))
            return false;
        QApplication::processEvents();
    }
    window.Browser()->removeEventFilter(&filled);
    // The rest of the frame, drawn and flushed after the browser's own paint.
    QApplication::processEvents();
    return true;
}

// Heap the allocator holds free, in MB. At the open it bounds what the
// comparisons could take without the RSS showing it; after them it counts also
// pages a trim has given back, which the RSS no longer holds.
double FreeHeapMb() { return static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || std::string(argv[1]) != "--database") {
        std::fprintf(stderr, "usage: %s --database file\n", argv[0]);
        return 2;
    }
    const std::string database = argv[2];
    if (!std::filesystem::is_regular_file(database)) {
        std::fprintf(stderr, "cannot open %s\n", database.c_str());
        return 1;
    }
    const bench::FileState before = bench::FileState::Of(database);
    // The program's home holds a link to the file, never a copy of a large one.
    const bench::ProgramHome home("compare-memory", database);
    if (!std::filesystem::equivalent(home.DatabaseFile(), database)) {
        std::fprintf(stderr, "the file could not be linked into the program's home\n");
        return 1;
    }
    home.Use();
    int programArgc = 1;
    bench::ProgramWindow program(programArgc, argv, [&home](const std::string& box) {
        home.Remove();
        bench::FailOnBox(box);
    });
    TTesvalMainForm& window = program.Window();
    if (!program.Start() || !StartUntilBrowserPainted(window)) {
        std::fprintf(stderr, "the program did not start on %s\n", database.c_str());
        return 1;
    }
    const double open = bench::StatusMb("VmRSS");
    const double openAnon = bench::StatusMb("RssAnon");
    const double openFile = bench::StatusMb("RssFile");
    const double openFreeHeap = FreeHeapMb();

    CIxoBDataManager& data = *GetDataManager();
    std::vector<int> groups;
    for (CIxoGroup* g = data.FirstGroup(); g && groups.size() < kComparedGroups; g = data.NextGroup())
        if (!g->IsRecycleBin()) groups.push_back(g->ID);
    // As the browser's comparison menu fills it for the main window.
    WindowContext context;
    context.owner = &window;
    context.mainWindow = &window;
    long long rows = 0;
    for (int id : groups) rows += CompareInWindow(context, data, id);
    const double after = bench::StatusMb("VmRSS");
    if (rows == 0) {
        std::fprintf(stderr, "the comparisons showed nothing\n");
        return 1;
    }

    std::printf(
        "WHO comparison windows of %zu groups (%lld tests) over the program's filled main window, each "
        "closed before the next, in a fresh process\n",
        groups.size(), rows);
    bench::PrintHeader();
    bench::Print("RSS after the comparisons (floor: after the open)", after, open, "MB");
    // The heap (and what the allocator keeps of it) apart from the libraries and fonts mapped.
    bench::Print("  of it anonymous", bench::StatusMb("RssAnon"), openAnon, "MB");
    bench::Print("  of it file-backed", bench::StatusMb("RssFile"), openFile, "MB");
    bench::Print("  heap free in the allocator", FreeHeapMb(), openFreeHeap, "MB");
    bench::PrintValue("  peak RSS", bench::StatusMb("VmHWM"), "MB");
    // Told after the figures: another program may have written the file meanwhile.
    if (!(bench::FileState::Of(database) == before)) {
        std::fprintf(stderr, "the database file changed while the comparisons ran\n");
        return 1;
    }
    return 0;
}
