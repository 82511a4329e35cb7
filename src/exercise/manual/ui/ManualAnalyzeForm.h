#pragma once
// The older analysis window of a stored manual test, which the ergometer ran
// by itself: fixed English texts, the set workload as stairs over a fixed
// axis, the average heart rate, the signal menu on the sample grid, a
// plainer clipboard text and a one-page report. It keeps no last-used entry.
#include "exercise/manual/ui/ManualAnalysisWindow.h"

class MainWindowAccess;
struct TestIds;

class TManualAnalyzeForm : public ManualAnalysisWindow {
    Q_OBJECT
public:
    // Copies `test` and its person.
    TManualAnalyzeForm(const CIxoManual& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                       CIxoBDataManager& data = *GetDataManager());

private:
    std::string Text(KindText text) const override;
    std::string Caption() const override;
    void SetModeHeadersAndAxis() override;
    double DrawWorkloadCurve() override;
    std::string ClipboardHead(const std::string& dateOfTest) const override;
    report::Report BuildKindReport() const override;
};

// Builds the older analysis window of the stored manual test `ids` (not
// shown), or null when the test is not found.
QWidget* OpenOlderManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data = *GetDataManager());
