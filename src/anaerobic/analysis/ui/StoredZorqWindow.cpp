/*
 * Sets up what a stored test's window needs before its kind builds any page: the analysis of its
 * own copy, the default report preview, and the main window's Print and Export hooks.
 */
#include "anaerobic/analysis/ui/StoredZorqWindow.h"

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "base/ui/PrintExportHook.h"
#include "base/ui/ReportPreviewForm.h"

// The analysis is given the address of the test inside stored_, so stored_ must stay declared
// before analysis_: it is then built first and destroyed last.
StoredZorqWindow::StoredZorqWindow(const char* name, std::unique_ptr<ZorqStoredTest> stored, bool metricUnits,
                                   MainWindowAccess* mainWindow, QWidget* owner)
    : QWidget(owner, Qt::Window),
      stored_(std::move(stored)),
      analysis_(std::make_unique<CIxoTesvalZorqAnalysis>(&stored_->Test)),
      metricUnits_(metricUnits),
      showReport_([](QWidget* window, const report::Report& report) {
          ShowReportPreview(window, report, ReportPreviewSettings{.state = Qt::WindowMaximized});
      }) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    PrintExportHook::InstallShowingFailures(
        *this, mainWindow, [this] { PrintReport(); }, [this] { return ExportData(); });
}

StoredZorqWindow::~StoredZorqWindow() = default;

void StoredZorqWindow::PrintReport() { showReport_(this, BuildReport()); }
