#pragma once
// The analysis window of one stored PWC test: the test parameters, the PWC
// results and the analysis chart with the target heart rate on the Analyze
// page, every workload in kpm/min; the rest is the stored-test analysis
// window's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

class PWCAnalyze;
struct TestIds;

class TPWCAnalyzeForm : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and signals.
    TPWCAnalyzeForm(const CIxoPWC& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                    CIxoBDataManager& data = *GetDataManager());
    ~TPWCAnalyzeForm() override;

    // Both charts: the test chart and the analysis chart with the target.
    void DrawCharts();
    void TranslateTexts();
    std::string ClipboardText() const override;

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
    QLineSeries* PWCSeries;
    QScatterSeries* PWCValueSeries;
    QLineSeries* AnalyzeActualHRSeries;
    QLineSeries* AnalyzeHRSeries;
    QLineSeries* WorkloadSeries;

private:
    void BuildAnalyzePage();
    std::string Text(KindText text) const override;
    std::string Caption() const override;
    void FillTestChart() override;
    void FillAnalyzePage() override;
    report::Report BuildKindReport() const override;
    // The protocol's parameters and the PWC values under captions naming the target.
    void FillPwcResults();
    void SetAnalyzeTimeRange(double maximum);

    CIxoPWC test_;
    std::unique_ptr<PWCAnalyze> analysis_;
    QChart* analyzeChart_ = nullptr;
    QCategoryAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
    QValueAxis* analyzeRightAxis_ = nullptr;
};

// Builds the analysis window of the stored PWC test `ids` (not shown), or
// null when the test is not found. The browser's entry and the run window's opener.
QWidget* OpenPwcAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                         CIxoBDataManager& data = *GetDataManager());
