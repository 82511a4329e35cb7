/*
 * Supplies window builders that show a small dialog with the window's name, the person, the test's
 * creation text and a not-available notice. AnalysisStandIn binds the window kind; when the
 * builder runs, Describe looks the test up and BuildStandIn puts one label per line into the
 * dialog. The dialog comes back hidden, for the caller to show.
 */
#include "app/ui/AnalysisStandIn.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/UiServices.h"
#include "browser/ContentsCells.h"
#include "data/IxoBDataManager.h"

namespace {

const char* WindowName(AnalysisWindow window) {
    switch (window) {
        case AnalysisWindow::Astrand: return "Astrand";
        case AnalysisWindow::WHO: return "WHO";
        case AnalysisWindow::YMCA: return "YMCA";
        case AnalysisWindow::Custom: return "Custom";
        case AnalysisWindow::Manual:
        case AnalysisWindow::OlderManual: return "Manual";
        case AnalysisWindow::PWC: return "PWC";
        case AnalysisWindow::Incremental: return "Incremental";
        case AnalysisWindow::AnaerobicBouts: return "Anaerobic";
        // Kinds without an entry, such as the comparisons, get an empty first line.
        default: return "";
    }
}

std::string PersonName(const CIxoPerson* person) {
    return person ? person->LastName + " " + person->FirstName : std::string(" - - - ");
}

// What the window shows; records the test as the real window does.
std::vector<std::string> Describe(AnalysisWindow window, const WindowContext& c) {
    CIxoBDataManager& data = *GetDataManager();
    const TestKind kind = static_cast<TestKind>(c.test.kind);
    // The lookup runs only for a valid kind. An invalid kind or an unknown test shows dashes for
    // the person, and nothing is recorded as last used.
    const CIxoBaseTest* test = IsTestKind(c.test.kind) ? data.FindTest(kind, c.test.personId, c.test.testId) : nullptr;
    if (!test) return {WindowName(window), " - - - "};
    data.AddLastUsedTest(*test, kind);
    return {WindowName(window), PersonName(test->Person), CreatedText(test->Created)};
}

QWidget* BuildStandIn(AnalysisWindow window, const WindowContext& context) {
    auto* dialog = new QDialog(context.owner);
    dialog->setObjectName("AnalysisStandIn");
    // Closing deletes the dialog, so a caller must not keep a plain pointer to it beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->setWindowTitle(UiServices::kApplicationTitle);
    auto* layout = new QVBoxLayout(dialog);
    for (const std::string& line : Describe(window, context))
        layout->addWidget(new QLabel(QString::fromStdString(line), dialog));
    layout->addWidget(new QLabel(
        QString::fromStdString(TextCtrl::Instance().GetText("TesvalMainForm", "_NotAvailableYet")), dialog));
    return dialog;
}

}  // namespace

WindowFactory::WindowBuilder AnalysisStandIn(AnalysisWindow window) {
    // Captured by value, because the builder is called after this function has returned.
    return [window](const WindowContext& context) { return BuildStandIn(window, context); };
}
