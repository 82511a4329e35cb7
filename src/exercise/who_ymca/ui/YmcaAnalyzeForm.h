#pragma once
// The analysis window of one stored YMCA test: the stages with the chart of
// heart rate over workload extrapolated to the maximal heart rate and the
// oxygen uptake on the Analyze page, every workload in kpm/min; the rest is
// the stored-test analysis window's.
#include <memory>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

class YmcaAnalyze;
struct TestIds;

class TYmcaAnalyzeForm : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and signals.
    TYmcaAnalyzeForm(const CIxoYMCA& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                     CIxoBDataManager& data = *GetDataManager());
    ~TYmcaAnalyzeForm() override;

    void TranslateTexts();
    std::string ClipboardText() const override;
    std::string TestChartAxisLabel(double value) const override;

    // The window's copy, its first stage set by the calculator.
    const CIxoYMCA& TestRecord() const { return test_; }
    const YmcaAnalyze& Analysis() const { return *analysis_; }
    QValueAxis* AnalyzeChartWorkloadAxis() const { return workloadAxis_; }
    QValueAxis* AnalyzeChartHeartRateAxis() const { return heartRateAxis_; }

    QGroupBox* TestParamsGroupBox = nullptr;
    QLineEdit* Workload1Edit = nullptr;
    QLineEdit* Workload2Edit = nullptr;
    QLineEdit* Workload3Edit = nullptr;  // on the menu colour unless the third stage was reached
    QLineEdit* HeartRate1Edit = nullptr;
    QLineEdit* HeartRate2Edit = nullptr;
    QLineEdit* HeartRate3Edit = nullptr;
    QLineSeries* HRLineSeries = nullptr;
    QScatterSeries* MeasPointSeries = nullptr;
    QLineSeries* VerticalSeries = nullptr;  // not in the legend

private:
    void BuildAnalyzePage();
    std::string Text(KindText text) const override;
    void FillAnalyzePage() override;
    void FillLevels();
    void FillAnalyzeChart();
    int MainPhaseEnd() const override;
    report::Report BuildKindReport() const override;

    CIxoYMCA test_;
    std::unique_ptr<YmcaAnalyze> analysis_;
    QValueAxis* workloadAxis_ = nullptr;
    QValueAxis* heartRateAxis_ = nullptr;
};

// Builds the analysis window of the stored YMCA test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenYmcaAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data = *GetDataManager());
