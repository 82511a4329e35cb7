#pragma once
// The analysis window of one stored Åstrand test: the test parameters and the
// analysis chart on the Analyze page, every workload in kpm/min, and an export
// of a period of the test to the clipboard or a file; the rest is the
// stored-test analysis window's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/astrand/AstrandExportText.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

class AstrandAnalyze;
struct TestIds;

class TAstrandAnalyzeForm : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and
    // signals; `dataFolder` holds the nomogram files (the program folder by default).
    TAstrandAnalyzeForm(const CIxoAstrand& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                        CIxoBDataManager& data = *GetDataManager(), const std::string& dataFolder = {});
    ~TAstrandAnalyzeForm() override;

    // Åstrand's name for ShowTest: fills every page from the test copy and
    // the calculator; a second run shows the same.
    void FillForm();
    // Both charts' series.
    void FillCharts();
    void TranslateForm();

    // Asks where and what to export (the export dialog): the clipboard or a
    // file, the whole test or a period; true when anything was exported.
    bool CopyToClipboard() override;
    // The export text of the whole test.
    std::string ClipboardText() const override;

    const CIxoAstrand& TestRecord() const { return test_; }
    const AstrandAnalyze& Analysis() const { return *analysis_; }
    // The analysis chart's bottom-axis labels as shown now.
    QStringList AnalyzeChartLabels() const;
    double AnalyzeChartTimeMax() const;

    QLineEdit* WorkloadEdit;
    QLineEdit* AcceptedHeartRateEdit;
    QLineEdit* TestTimeEdit;
    QLineSeries* AnalyzeHRSeries;
    QLineSeries* AnalyzeActualHRSeries;
    QLineSeries* WorkloadSeries;  // null once a test without workloads was filled

private:
    void BuildAnalyzePage();
    std::string Text(KindText text) const override;
    std::string AdditionalInfoText() const override;
    void FillTestChart() override;
    void FillAnalyzePage() override;
    void FillCooldownDrop() override;
    std::optional<int> SignalTestSeconds() const override;
    // An index outside the signals throws std::out_of_range before anything changes.
    void CheckSignalIndex(int index) const override;
    report::Report BuildKindReport() const override;
    void SetAnalyzeTimeRange(double maximum);
    // The export text of the samples within `limits` (all without).
    std::string ExportText(const std::optional<ExportPeriod>& limits) const;

    CIxoAstrand test_;
    std::unique_ptr<AstrandAnalyze> analysis_;
    QChart* analyzeChart_ = nullptr;
    QCategoryAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
    QValueAxis* analyzeRightAxis_ = nullptr;
};

// Builds the analysis window of the stored Åstrand test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenAstrandAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                             CIxoBDataManager& data = *GetDataManager());
