/*
 * Opens the current printer, renders the report on it and reports failure as false. Without a
 * printer, a built report can go to the preview instead.
 */
#include "base/ui/ReportPrinting.h"

#include <QPagedPaintDevice>
#include <exception>
#include <memory>

#include "base/ui/Printers.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/ReportRenderer.h"

bool PrintOnCurrentPrinter(const report::Report& report) {
    std::unique_ptr<QPagedPaintDevice> printer = Printers::Instance().Open(CurrentPrinter());
    return printer && RenderReport(report, *printer);
}

bool PrintBuiltReport(const std::function<report::Report()>& build) {
    try {
        // Building happens inside the try, so its exceptions become false just like those from
        // printing.
        return PrintOnCurrentPrinter(build());
    } catch (const std::exception&) {
        return false;
    }
}

bool PrintOrPreviewBuiltReport(QWidget* owner, const std::function<report::Report()>& build) {
    if (CurrentPrinterExists()) return PrintBuiltReport(build);
    try {
        ReportPreviewSettings settings;
        // Non-modal, so the call returns at once: true means the preview opened, not that anything
        // was printed.
        settings.modal = false;
        ShowReportPreview(owner, build(), settings);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
