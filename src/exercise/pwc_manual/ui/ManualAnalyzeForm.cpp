#include "exercise/pwc_manual/ui/ManualAnalyzeForm.h"

#include "base/ui/MainWindowAccess.h"

QWidget* OpenOlderManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data) {
    const auto test = LoadStoredManualTest(ids, data);
    if (!test) return nullptr;
    return new TManualAnalyzeForm(*test, metricUnits, mainWindow, mainWindow ? mainWindow->Window() : nullptr, data);
}
