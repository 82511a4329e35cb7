#include "exercise/pwc_manual/ui/NewManualAnalyzeForm.h"

#include "base/ui/MainWindowAccess.h"

QWidget* OpenManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data) {
    const auto test = LoadStoredManualTest(ids, data);
    if (!test) return nullptr;
    return new TNewManualAnalyzeForm(*test, metricUnits, mainWindow, mainWindow ? mainWindow->Window() : nullptr,
                                     data);
}
