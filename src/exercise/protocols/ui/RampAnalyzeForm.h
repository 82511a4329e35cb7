#pragma once
// The analysis window of one stored incremental test: the last three levels
// with their time intervals, the results and the analysis chart on the
// Analyze page, the samples with their tags and imported signals, the Borg
// ratings and the test chart. Tags, signals and (once per opening) the
// maximal heart rate are edited here, and the window answers the main
// window's Print and Export.
#include <memory>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class RampAnalyze;
struct TestIds;

class TRampAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test`, its person and its protocol, so a
    // reload of the data manager never changes what it shows. `data` stores
    // tags, signals and the maximal heart rate.
    TRampAnalyzeForm(const CIxoRamp& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                     CIxoBDataManager& data = *GetDataManager());
    ~TRampAnalyzeForm() override;

    // Fills every page that is left from the test copy and the calculator; a
    // second run shows the same as the first.
    void FillPages();
    void DrawTestChart();
    void DrawAnalyzeChart();
    static std::string SecondsToText(int seconds);
    std::string TestChartAxisLabel(double value) const override;

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
    void PrintReport() override;
    bool CopyToClipboard() override;

    // ---- editing (bound to the buttons and the signal menu) ----
    void SaveBitBtnClick();
    void RemoveBitBtnClick();
    void AddSignalItemClick();
    // `index` is the signal's place in the calculator's list; nothing
    // happens for an index outside it.
    void DeleteSignalsItemClick(int index);
    void UpdateMaxHRButtonClick();

    const CIxoRamp& TestRecord() const { return test_; }
    const RampAnalyze& Analysis() const { return *analysis_; }
    bool MetricUnits() const { return metricUnits_; }
    QValueAxis* AnalyzeChartBottomAxis() const { return analyzeBottomAxis_; }
    QValueAxis* AnalyzeChartLeftAxis() const { return analyzeLeftAxis_; }

    QLabel* LevelLabel;
    QLabel* Level1Label;
    QLabel* Level2Label;
    QLabel* Level3Label;
    QLabel* PowerLabel;
    QLabel* HeartRateLabel;
    QLineEdit* Power1Edit;
    QLineEdit* Power2Edit;
    QLineEdit* Power3Edit;
    QLineEdit* HeartRate1Edit;
    QLineEdit* HeartRate2Edit;
    QLineEdit* HeartRate3Edit;
    QPushButton* UpdateMaxHRButton;
    QChartView* AnalyzeChart;
    QLineSeries* HRLineSeries;
    QScatterSeries* HRPointsSeries;

private:
    void BuildControls();
    void TranslateTexts();
    void RemoveSamplePages();
    void FillPersonAndTest();
    void FillTags();
    void FillLevels();
    void FillCooldownDrop();
    void AddTagPoint(int second, const std::string& info) override;
    std::string DateOfTestText() const;

    CIxoRampProtocol protocol_;
    CIxoRamp test_;
    CIxoBDataManager& data_;
    std::unique_ptr<RampAnalyze> analysis_;
    bool metricUnits_;
    bool samplePagesRemoved_ = false;
    QChart* analyzeChart_ = nullptr;
    QValueAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
};

// Builds the analysis window of the stored incremental test `ids` (not
// shown), or null when the test is not found: the browser's entry and the
// run window's Analyze.
QWidget* OpenRampAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data = *GetDataManager());
