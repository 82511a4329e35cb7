#pragma once
// The analysis window of one stored Åstrand test: the test parameters and the
// analysis chart on the Analyze page, the samples with their tags and
// imported signals, the Borg ratings and the test chart; tags and signals are
// edited here, and the window answers the main window's Print and Export.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class AstrandAnalyze;
struct TestIds;

class TAstrandAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and
    // signals; `dataFolder` holds the nomogram files (the program folder by default).
    TAstrandAnalyzeForm(const CIxoAstrand& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                        CIxoBDataManager& data = *GetDataManager(), const std::string& dataFolder = {});
    ~TAstrandAnalyzeForm() override;

    // Fills every page from the test copy and the calculator; a second run
    // shows the same.
    void FillForm();
    void FillCharts();
    void TranslateForm();
    void AdjustPagesForManualTest();

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
    void PrintReport() override;
    bool CopyToClipboard() override;
    std::string TestChartAxisLabel(double value) const override;

    // ---- editing (bound to the tag buttons and the signal menu) ----
    void SaveBitBtnClick();
    void RemoveBitBtnClick();
    void AddSignalItemClick();
    // `index` is the signal's place in the calculator's list; an index outside
    // it throws std::out_of_range before anything changes.
    void DeleteSignalClick(int index);

    const CIxoAstrand& TestRecord() const { return test_; }
    const AstrandAnalyze& Analysis() const { return *analysis_; }
    bool MetricUnits() const { return metricUnits_; }
    // The analysis chart's bottom-axis labels as shown now.
    QStringList AnalyzeChartLabels() const;
    double AnalyzeChartTimeMax() const;

    QLineEdit* WorkloadEdit;
    QLineEdit* AcceptedHeartRateEdit;
    QLineEdit* TestTimeEdit;
    QChartView* AnalyzeChart;
    QLineSeries* AnalyzeHRSeries;
    QLineSeries* AnalyzeActualHRSeries;
    QLineSeries* WorkloadSeries;  // null once a test without workloads was filled

private:
    void BuildAnalyzePage();
    void FillPersonAndTest();
    void FillBorgGrid();
    void FillSampleGrid();
    void FillTags();
    void FillSignals();
    void FillResults();
    void FillCooldownDrop();
    void SetAnalyzeTimeRange(double maximum);
    void AddTagPoint(int second, const std::string& info) override;
    std::string DateOfTestText() const;

    CIxoAstrand test_;
    CIxoBDataManager& data_;
    std::unique_ptr<AstrandAnalyze> analysis_;
    bool metricUnits_;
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
