#pragma once
// The analysis window of one stored manual test, in the language file's texts.
#include "exercise/pwc_manual/ui/ManualAnalysisWindow.h"

class MainWindowAccess;

class TNewManualAnalyzeForm : public ManualAnalysisWindow {
    Q_OBJECT
public:
    // Copies `test` and its person; records the test as last used.
    TNewManualAnalyzeForm(const CIxoManual& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                          CIxoBDataManager& data = *GetDataManager())
        : ManualAnalysisWindow(Kind::Current, test, metricUnits, mainWindow, owner, data) {}
};

// Builds the analysis window of the stored manual test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data = *GetDataManager());
