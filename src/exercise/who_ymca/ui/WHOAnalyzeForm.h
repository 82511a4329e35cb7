#pragma once
// The analysis window of one stored WHO test: the three levels with the
// chart of heart rate over power extrapolated to the maximal heart rate and
// the oxygen uptake on the Analyze page; the rest is the stored-test
// analysis window's.
#include <memory>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

class WhoAnalyze;
struct TestIds;

class TWHOAnalyzeForm : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and signals.
    TWHOAnalyzeForm(const CIxoWHO& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                    CIxoBDataManager& data = *GetDataManager());
    ~TWHOAnalyzeForm() override;

    void TranslateTexts();
    std::string ClipboardText() const override;
    std::string TestChartAxisLabel(double value) const override;

    const CIxoWHO& TestRecord() const { return test_; }
    const WhoAnalyze& Analysis() const { return *analysis_; }
    QValueAxis* AnalyzeChartPowerAxis() const { return powerAxis_; }
    QValueAxis* AnalyzeChartHeartRateAxis() const { return heartRateAxis_; }

    QLineEdit* Power1Edit = nullptr;
    QLineEdit* Power2Edit = nullptr;
    QLineEdit* Power3Edit = nullptr;
    QLineEdit* HeartRate1Edit = nullptr;
    QLineEdit* HeartRate2Edit = nullptr;
    QLineEdit* HeartRate3Edit = nullptr;
    QLineSeries* HRLineSeries = nullptr;
    QScatterSeries* HRPointsSeries = nullptr;
    QLineSeries* VerticalSeries = nullptr;  // filled, never drawn

private:
    void BuildAnalyzePage();
    std::string Text(KindText text) const override;
    void FillAnalyzePage() override;
    void FillLevels();
    void FillAnalyzeChart();
    int MainPhaseEnd() const override;
    report::Report BuildKindReport() const override;

    CIxoWHO test_;
    std::unique_ptr<WhoAnalyze> analysis_;
    QValueAxis* powerAxis_ = nullptr;
    QValueAxis* heartRateAxis_ = nullptr;
};

// Builds the analysis window of the stored WHO test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenWhoAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                         CIxoBDataManager& data = *GetDataManager());
