#pragma once
// What both analysis windows of a stored manual test show: the person and
// test, the protocol parameters and the protocol-progression chart on the
// Analyze page, the samples with their workload, tags and imported signals,
// and the test chart. Tags are shown, not edited; a signal can be deleted
// where the window offers the signal menu. The two windows differ in their
// texts (language file or fixed English), the workload curve, the clipboard
// head and the report.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "exercise/pwc_manual/ManualAnalysisPages.h"

class ManualAnalyze;
class QCategoryAxis;
struct TestIds;

class ManualAnalysisWindow : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    ~ManualAnalysisWindow() override;

    // Fills every page from the test copy and the calculator; a second run
    // shows the same.
    void FillPages();
    void DrawTestChart();
    void DrawAnalyzeChart();

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
    void PrintReport() override;
    bool CopyToClipboard() override;
    std::string TestChartAxisLabel(double value) const override;
    // The text of the tag mark at `x` of the test chart.
    std::string TagSeriesGetMarkText(double x) const;
    // `index` is the signal's place in the calculator's list; nothing happens
    // for an index outside it.
    void DeleteSignalClick(int index);

    const CIxoManual& TestRecord() const { return test_; }
    const ManualAnalyze& Analysis() const { return *analysis_; }
    bool MetricUnits() const { return metricUnits_; }
    // The workload axis as the window set it; the shown axis may reach further
    // where the curve would leave it.
    manual_pages::AxisRange WorkloadAxis() const { return workloadAxis_; }
    // The workload curve's values, one per workload value (the older window's
    // stairs; empty in the other).
    const std::vector<QPointF>& WorkloadCurve() const { return workloadCurve_; }
    QStringList AnalyzeChartLabels() const;
    double AnalyzeChartTimeMax() const;
    QValueAxis* AnalyzeChartLeftAxis() const { return analyzeLeftAxis_; }
    QValueAxis* AnalyzeChartRightAxis() const { return analyzeRightAxis_; }

    QGroupBox* ProtPramsGroupBox;
    QLineEdit* TestLenghtEdit;
    QLineEdit* FinalHREdit;
    QLineEdit* KcalEdit;
    QLineEdit* DistanceEdit;
    QGroupBox* ProtProgGroupBox;
    QChartView* AnalyzeChart;
    QLineSeries* AnalyzeRpmSeries = nullptr;  // none in the older window
    QLineSeries* AnalyzeWorkloadSeries;
    QLineSeries* HRSeries;
    QLineSeries* AverageHRSeries;

protected:
    enum class Kind { Current, Older };
    // Works on its own copies of `test` and of its person (AdoptPerson); `data` deletes signals.
    ManualAnalysisWindow(Kind kind, const CIxoManual& test, bool metricUnits, MainWindowAccess* mainWindow,
                         QWidget* owner, CIxoBDataManager& data);

private:
    void BuildAnalyzePage();
    void SetModeHeadersAndAxis();
    void TranslateTexts();
    void FillPersonAndTest();
    void FillBorgGrid();
    void FillSampleGrid();
    void FillTags();
    void FillProtocolParameters();
    void SetAnalyzeTimeRange(double maximum);
    void ShowWorkloadAxis(double curveMaximum);
    void DrawOlderWorkloadCurve();
    bool Older() const { return kind_ == Kind::Older; }

    const Kind kind_;
    CIxoManual test_;
    CIxoBDataManager& data_;
    std::unique_ptr<ManualAnalyze> analysis_;
    const bool metricUnits_;
    manual_pages::AxisRange workloadAxis_;
    bool axisInLitres_ = false;
    std::vector<QPointF> workloadCurve_;
    QChart* analyzeChart_ = nullptr;
    QCategoryAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
    QValueAxis* analyzeRightAxis_ = nullptr;
};
