#pragma once
// The analysis window of one stored YMCA test: the stages with the chart of
// heart rate over workload extrapolated to the maximal heart rate and the
// oxygen uptake on the Analyze page, the samples with their tags and imported
// signals, the Borg ratings and the test chart, every workload in kpm/min;
// tags and signals are edited here, and the window answers the main window's
// Print and Export.
#include <memory>
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class YmcaAnalyze;
struct TestIds;

class TYmcaAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and signals.
    TYmcaAnalyzeForm(const CIxoYMCA& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                     CIxoBDataManager& data = *GetDataManager());
    ~TYmcaAnalyzeForm() override;

    // Fills every page from the test copy and the calculator; a second run
    // shows the same.
    void ShowTest();
    void TranslateTexts();

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
    void PrintReport() override;
    // The text CopyToClipboard puts on the clipboard.
    std::string ClipboardText() const;
    bool CopyToClipboard() override;
    std::string TestChartAxisLabel(double value) const override;

    // ---- editing (bound to the tag buttons and the signal menu) ----
    void SaveBitBtnClick();
    void RemoveBitBtnClick();
    void AddSignalItemClick();
    // `index` is the signal's place in the calculator's list; nothing happens
    // for an index outside it.
    void DeleteSignalClick(int index);

    const CIxoYMCA& TestRecord() const { return test_; }
    const YmcaAnalyze& Analysis() const { return *analysis_; }
    QValueAxis* AnalyzeChartWorkloadAxis() const { return workloadAxis_; }
    QValueAxis* AnalyzeChartHeartRateAxis() const { return heartRateAxis_; }

    QGroupBox* TestParamsGroupBox = nullptr;
    QLineEdit* Workload1Edit = nullptr;
    QLineEdit* Workload2Edit = nullptr;
    QLineEdit* Workload3Edit = nullptr;
    QLineEdit* HeartRate1Edit = nullptr;
    QLineEdit* HeartRate2Edit = nullptr;
    QLineEdit* HeartRate3Edit = nullptr;
    QChartView* AnalyzeChart = nullptr;
    QLineSeries* HRLineSeries = nullptr;
    QScatterSeries* MeasPointSeries = nullptr;
    QLineSeries* VerticalSeries = nullptr;  // not in the legend

private:
    void BuildAnalyzePage();
    void FillPersonAndTest();
    void FillBorgGrid();
    void FillSampleGrid();
    void FillTags();
    void FillSignals();
    void FillTestChart();
    void FillResults();
    void FillStages();
    void FillAnalyzeChart();
    void FillCooldownDrop();
    // The cool-down after the stages, when the test ran one.
    std::optional<analyze_frame::CooldownBand> CooldownBand() const;
    void HideRecordingTabs();
    void AddTagPoint(int second, const std::string& info) override;
    // The second of the sample in the tag editor's row; none below the last sample.
    std::optional<int> EditorSecond() const;

    CIxoYMCA test_;
    CIxoBDataManager& data_;
    std::unique_ptr<YmcaAnalyze> analysis_;
    bool metricUnits_;
    QValueAxis* workloadAxis_ = nullptr;
    QValueAxis* heartRateAxis_ = nullptr;
};

// Builds the analysis window of the stored YMCA test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenYmcaAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data = *GetDataManager());
