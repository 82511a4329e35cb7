#pragma once
// What the analysis windows of one stored anaerobic test share: their own
// copy of the test (so a reload of the data manager never reaches them) and
// its analysis, the units the user chose, the report preview, and the main
// window's Print and Export while active. Such a window deletes itself when
// closed; the kind builds its pages, its report and its export.
#include <QWidget>
#include <functional>
#include <memory>

#include "base/Report.h"

class CIxoTesvalZorqAnalysis;
class MainWindowAccess;
struct ZorqStoredTest;

class StoredZorqWindow : public QWidget {
    Q_OBJECT
public:
    ~StoredZorqWindow() override;

    // The report with the charts as they are drawn now; throws when the
    // analysis did not succeed.
    virtual report::Report BuildReport() = 0;
    // Exports the test where the user chooses; whether it was exported.
    virtual bool ExportData() = 0;
    // The report preview, maximized, or what a caller installed instead.
    void PrintReport();
    using ReportShower = std::function<void(QWidget* owner, const report::Report& report)>;
    void SetReportShower(ReportShower shower) { showReport_ = std::move(shower); }

    const CIxoTesvalZorqAnalysis& Analysis() const { return *analysis_; }

protected:
    // Print and Export show what they throw as a message and the window stays.
    StoredZorqWindow(const char* name, std::unique_ptr<ZorqStoredTest> stored, bool metricUnits,
                     MainWindowAccess* mainWindow, QWidget* owner);

    const std::unique_ptr<ZorqStoredTest> stored_;
    const std::unique_ptr<CIxoTesvalZorqAnalysis> analysis_;
    const bool metricUnits_;

private:
    ReportShower showReport_;
};
