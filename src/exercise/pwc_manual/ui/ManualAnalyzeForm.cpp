/*
 * Opens the window by giving the form type and the manual-test loader to the shared opening
 * template, which does the rest.
 */
#include "exercise/pwc_manual/ui/ManualAnalyzeForm.h"

#include "exercise/frame/ui/OpenStoredTestWindow.h"

QWidget* OpenOlderManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data) {
    return OpenStoredTestWindow<TManualAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                    &CIxoBDataManager::LoadManualTestData);
}
