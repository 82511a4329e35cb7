// The RSS after ten group comparisons against the RSS after the open, both in
// this process, which does nothing else: a process that filled or read the
// file before keeps freed heap that the comparisons would reuse unseen. The
// open is the data manager over the file and a main window shown until it has
// painted, as the program stands when a comparison is asked for; each
// comparison is the WHO comparison window of one of the first ten groups,
// opened, shown offscreen until its chart has painted, and closed (and
// deleted) before the next; it records nothing in the file. Peak RSS beside it.
// Usage: tesval_bench_compare_memory --database file
#include <QApplication>
#include <QChartView>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "FirstPaint.h"
#include "base/Paths.h"
#include "base/UserPrompts.h"
#include "compare/ui/CompareChart.h"
#include "compare/ui/WithinGroupCompareForm.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/IxoGroup.h"
#include "exercise/frame/TestClassification.h"

namespace {

constexpr int kComparedGroups = 10;

// The group comparison without the one thing it writes, the last-used list
// entry: the large file is shared by every benchmark on the machine and must
// stay as it was.
class UnrecordedGroupCompareForm : public TWithinGroupCompareForm {
public:
    using TWithinGroupCompareForm::TWithinGroupCompareForm;

protected:
    void OnOpened() override {}
};

// Opens, fills and paints the group's comparison, then closes it; its rows.
int CompareInWindow(WindowContext& context, CIxoBDataManager& data, int groupId) {
    QPointer<TWithinGroupCompareForm> form =
        new UnrecordedGroupCompareForm(context, groupId, CompareTestType::WHO, data);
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

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::string database;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--database") database = argv[i + 1];
    if (database.empty() || argc != 3) {
        std::fprintf(stderr, "usage: %s --database file\n", argv[0]);
        return 2;
    }
    if (!TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml") ||
        !TTestClassification::LoadNormTables()) {
        std::fprintf(stderr, "the language file or the norm tables are missing beside the program\n");
        return 1;
    }
    StderrPrompts prompts;
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(database)) {
        std::fprintf(stderr, "cannot open %s\n", database.c_str());
        return 1;
    }
    CIxoBDataManager data(std::move(db));
    QWidget mainWindow;
    bench::ShowUntilPainted(mainWindow, mainWindow);
    QApplication::processEvents();
    const double open = bench::StatusMb("VmRSS");
    const double openAnon = bench::StatusMb("RssAnon");
    const double openFile = bench::StatusMb("RssFile");

    std::vector<int> groups;
    for (CIxoGroup* g = data.FirstGroup(); g && groups.size() < kComparedGroups; g = data.NextGroup())
        if (!g->IsRecycleBin()) groups.push_back(g->ID);
    WindowContext context;
    context.owner = &mainWindow;
    long long rows = 0;
    for (int id : groups) rows += CompareInWindow(context, data, id);
    const double after = bench::StatusMb("VmRSS");
    if (rows == 0) {
        std::fprintf(stderr, "the comparisons showed nothing\n");
        return 1;
    }

    std::printf(
        "WHO comparison windows of %zu groups (%lld tests), each closed before the next, in a fresh "
        "process\n",
        groups.size(), rows);
    bench::PrintHeader();
    bench::Print("RSS after the comparisons (floor: after the open)", after, open, "MB");
    // The heap (and what the allocator keeps of it) apart from the libraries and fonts mapped.
    bench::Print("  of it anonymous", bench::StatusMb("RssAnon"), openAnon, "MB");
    bench::Print("  of it file-backed", bench::StatusMb("RssFile"), openFile, "MB");
    bench::PrintValue("  peak RSS", bench::StatusMb("VmHWM"), "MB");
    return 0;
}
