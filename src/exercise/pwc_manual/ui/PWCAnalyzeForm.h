#pragma once
// The analysis window of one stored PWC test: the test parameters, the PWC
// results and the analysis chart with the target heart rate on the Analyze
// page, the samples with their tags and imported signals, the Borg ratings
// and the test chart; tags and signals are edited here, and the window
// answers the main window's Print and Export.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class PWCAnalyze;
struct TestIds;

class TPWCAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and signals.
    TPWCAnalyzeForm(const CIxoPWC& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                    CIxoBDataManager& data = *GetDataManager());
    ~TPWCAnalyzeForm() override;

    // Fills every page from the test copy and the calculator; a second run
    // shows the same.
    void ShowTest();
    void DrawCharts();
    void TranslateTexts();

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
    void PrintReport() override;
    bool CopyToClipboard() override;
    std::string TestChartAxisLabel(double value) const override;

    // ---- editing (bound to the tag buttons and the signal menu) ----
    void SaveBitBtnClick();
    void RemoveBitBtnClick();
    void AddSignalItemClick();
    // `index` is the signal's place in the calculator's list; nothing happens
    // for an index outside it.
    void DeleteSignalClick(int index);

    const CIxoPWC& TestRecord() const { return test_; }
    const PWCAnalyze& Analysis() const { return *analysis_; }
    // Zooms the analysis chart to `plotRect` (inside its plot area), as the
    // rubber band does: both vertical axes follow the rectangle.
    void AnalyzeChartZoom(const QRectF& plotRect);
    // The analysis chart's bottom-axis labels as shown now.
    QStringList AnalyzeChartLabels() const;
    double AnalyzeChartTimeMax() const;
    QValueAxis* AnalyzeChartLeftAxis() const { return analyzeLeftAxis_; }
    QValueAxis* AnalyzeChartRightAxis() const { return analyzeRightAxis_; }

    QLineEdit* StartWattEdit;
    QLineEdit* IncreaseWattEdit;
    QLineEdit* TimePeriodEdit;
    QLineEdit* HRLimitEdit;
    QChartView* AnalyzeChart;
    QLineSeries* PWCSeries;
    QScatterSeries* PWCValueSeries;
    QLineSeries* AnalyzeActualHRSeries;
    QLineSeries* AnalyzeHRSeries;
    QLineSeries* WorkloadSeries;

private:
    void BuildAnalyzePage();
    void FillPersonAndTest();
    void FillBorgGrid();
    void FillSampleGrid();
    void FillTags();
    void FillSignals();
    void FillResults();
    void SetAnalyzeTimeRange(double maximum);
    void AddTagPoint(int second, const std::string& info) override;

    CIxoPWC test_;
    CIxoBDataManager& data_;
    std::unique_ptr<PWCAnalyze> analysis_;
    bool metricUnits_;
    QChart* analyzeChart_ = nullptr;
    QCategoryAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
    QValueAxis* analyzeRightAxis_ = nullptr;
};

// Builds the analysis window of the stored PWC test `ids` (not shown), or
// null when the test is not found. The browser's entry and the run window's opener.
QWidget* OpenPwcAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                         CIxoBDataManager& data = *GetDataManager());
