#pragma once
// The analysis window of one stored manual test, in the language file's
// texts: the test's rpm and workload on the protocol-progression chart, whose
// workload axis reaches as far as the workload does.
#include "exercise/manual/ui/ManualAnalysisWindow.h"

class MainWindowAccess;
struct TestIds;

class TNewManualAnalyzeForm : public ManualAnalysisWindow {
    Q_OBJECT
public:
    // Copies `test` and its person; records the test as last used.
    TNewManualAnalyzeForm(const CIxoManual& test, bool metricUnits, MainWindowAccess* mainWindow,
                          QWidget* owner, CIxoBDataManager& data = *GetDataManager());

    void TranslateTexts();

private:
    std::string Text(KindText text) const override;
    void SetModeHeadersAndAxis() override;
    double DrawWorkloadCurve() override;
    std::string ClipboardHead(const std::string& dateOfTest) const override;
    report::Report BuildKindReport() const override;

    bool axisInLitres_ = false;
};

// Builds the analysis window of the stored manual test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data = *GetDataManager());
