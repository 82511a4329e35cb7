#include "base/ui/ReportPrinting.h"

#include <QPagedPaintDevice>
#include <algorithm>
#include <exception>
#include <memory>

#include "base/ui/Printers.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/ReportRenderer.h"

bool CurrentPrinterExists() {
    const Printers& printers = Printers::Instance();
    const std::string name = CurrentPrinter().empty() ? printers.DefaultName() : CurrentPrinter();
    const std::vector<std::string> names = printers.Names();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

bool PrintOnCurrentPrinter(const report::Report& report) {
    std::unique_ptr<QPagedPaintDevice> printer = Printers::Instance().Open(CurrentPrinter());
    return printer && RenderReport(report, *printer);
}

bool PrintBuiltReport(const std::function<report::Report()>& build) {
    try {
        return PrintOnCurrentPrinter(build());
    } catch (const std::exception&) {
        return false;
    }
}

bool PrintOrPreviewBuiltReport(QWidget* owner, const std::function<report::Report()>& build) {
    if (CurrentPrinterExists()) return PrintBuiltReport(build);
    try {
        ReportPreviewSettings settings;
        settings.modal = false;
        ShowReportPreview(owner, build(), settings);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
