#pragma once
// What both analysis windows of a stored manual test show: the person and
// test, the protocol parameters and the protocol-progression chart on the
// Analyze page, the samples with their workload, tags and imported signals,
// and the test chart. Tags are shown, not edited: the Tag box is read-only
// and Save and Remove stay disabled; a signal can be deleted where the window
// offers the signal menu. A window (TNewManualAnalyzeForm,
// TManualAnalyzeForm) states its look when it builds this one and overrides
// what it does otherwise: its texts, the mode's headers and axis, the
// workload curve, the clipboard head and the report.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"
#include "exercise/manual/ManualAnalysisPages.h"
#include "exercise/manual/ManualAnalyzeReport.h"

class ManualAnalyze;
class QCategoryAxis;

class ManualAnalysisWindow : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    ~ManualAnalysisWindow() override;

    // The samples as the test chart shows them.
    void DrawTestChart();
    // The protocol-progression chart.
    void DrawAnalyzeChart();

    std::string ClipboardText() const override;
    std::string TestChartAxisLabel(double value) const override;
    // The text of the tag mark at `x` of the test chart.
    std::string TagSeriesGetMarkText(double x) const;

    const CIxoManual& TestRecord() const { return test_; }
    const ManualAnalyze& Analysis() const { return *analysis_; }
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
    QLineSeries* AnalyzeRpmSeries = nullptr;  // none in the older window
    QLineSeries* AnalyzeWorkloadSeries;
    QLineSeries* HRSeries;
    QLineSeries* AverageHRSeries;

protected:
    // What a window shows differently on the protocol-progression chart.
    struct ChartLook {
        bool rpmCurve;                   // AnalyzeRpmSeries with the test's rpm
        const char* workloadSeriesName;  // until the mode names it
        Qt::PenStyle heartRateStyle;
        const char* heartRateSeriesName;  // until the language file names it
        bool averageShown;                // AverageHRSeries is drawn (both windows fill it)
        bool buttonColouredBackground;    // else white
        QString timeAxisTitle;
    };
    // Works on its own copies of `test` and of its person; `data` deletes
    // signals. The window then sets its mode's headers and calls Start.
    ManualAnalysisWindow(const ChartLook& look, const CIxoManual& test, bool metricUnits,
                         MainWindowAccess* mainWindow, QWidget* owner, CIxoBDataManager& data);

    // ---- what the window does otherwise ----
    // The sample grid's fourth column header and the workload axis of the test's mode.
    virtual void SetModeHeadersAndAxis() = 0;
    // The workload (and rpm) curves of the protocol-progression chart; answers
    // the second the workload curve reaches (0 when it reaches none).
    virtual double DrawWorkloadCurve() = 0;
    // The clipboard text's lines before the samples.
    virtual std::string ClipboardHead(const std::string& dateOfTest) const = 0;

    // The report's input as the window shows it; a window marks its own kind.
    manual_report::Input ReportInput() const;
    // Sets the right axis to the workload axis, at least up to `curveMaximum`.
    void ShowWorkloadAxis(std::optional<double> curveMaximum);
    const CIxoManual& Test() const { return test_; }

    manual_pages::AxisRange workloadAxis_;
    std::vector<QPointF> workloadCurve_;
    QChart* analyzeChart_ = nullptr;
    QCategoryAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
    QValueAxis* analyzeRightAxis_ = nullptr;
    std::unique_ptr<ManualAnalyze> analysis_;

private:
    void BuildAnalyzePage(const ChartLook& look);
    void FillSampleGrid() override;
    // A tag's point carries the tag mark's text.
    void AddTagPoint(int second, const std::string& info) override;
    void FillTestChart() override;
    void FillAnalyzePage() override;
    void FillProtocolParameters();
    void SetAnalyzeTimeRange(double maximum);

    CIxoManual test_;
};
