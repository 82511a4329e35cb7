#pragma once
// The older analysis window of a stored manual test, which the ergometer ran
// by itself: fixed English texts, the set workload as stairs, the average
// heart rate, the signal menu on the sample grid, a plainer clipboard text
// and a one-page report.
#include "exercise/pwc_manual/ui/ManualAnalysisWindow.h"

class MainWindowAccess;

class TManualAnalyzeForm : public ManualAnalysisWindow {
    Q_OBJECT
public:
    // Copies `test` and its person.
    TManualAnalyzeForm(const CIxoManual& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                       CIxoBDataManager& data = *GetDataManager())
        : ManualAnalysisWindow(Kind::Older, test, metricUnits, mainWindow, owner, data) {}
};

// Builds the older analysis window of the stored manual test `ids` (not
// shown), or null when the test is not found.
QWidget* OpenOlderManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data = *GetDataManager());
