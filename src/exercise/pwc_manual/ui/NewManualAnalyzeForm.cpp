/*
 * Both manual windows load their test with the same loader, so this opener differs from the older
 * one only in the form type it names.
 */
#include "exercise/pwc_manual/ui/NewManualAnalyzeForm.h"

#include "exercise/frame/ui/OpenStoredTestWindow.h"

QWidget* OpenManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data) {
    return OpenStoredTestWindow<TNewManualAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                       &CIxoBDataManager::LoadManualTestData);
}
