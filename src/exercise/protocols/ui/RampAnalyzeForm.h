#pragma once
// The analysis window of one stored incremental test: the last three levels
// with their time intervals, the results and the analysis chart on the
// Analyze page; the maximal heart rate is edited here once per opening. The
// rest is the stored-test analysis window's.
#include <memory>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

class RampAnalyze;
struct TestIds;

class TRampAnalyzeForm : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test`, its person and its protocol, so a
    // reload of the data manager never changes what it shows. `data` stores
    // tags, signals and the maximal heart rate.
    TRampAnalyzeForm(const CIxoRamp& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                     CIxoBDataManager& data = *GetDataManager());
    ~TRampAnalyzeForm() override;

    void DrawAnalyzeChart();
    static std::string SecondsToText(int seconds);
    std::string ClipboardText() const override;
    // Stores the maximal heart rate typed into TestMaxHREdit (200 for a text
    // that is no number) and shows the test again with it, once per opening.
    void UpdateMaxHRButtonClick();

    const CIxoRamp& TestRecord() const { return test_; }
    const RampAnalyze& Analysis() const { return *analysis_; }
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
    QLineSeries* HRLineSeries;
    QScatterSeries* HRPointsSeries;

private:
    void BuildControls();
    void TranslateTexts();
    std::string Text(KindText text) const override;
    void FillAnalyzePage() override;
    // Why there is no Wmax, when there is none.
    std::string ResultNote() const override;
    std::optional<int> SignalTestSeconds() const override;
    report::Report BuildKindReport() const override;
    // The last three levels, their time intervals and the oxygen uptake.
    void FillLevels();

    CIxoRampProtocol protocol_;
    CIxoRamp test_;
    std::unique_ptr<RampAnalyze> analysis_;
    QChart* analyzeChart_ = nullptr;
    QValueAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
};

// Builds the analysis window of the stored incremental test `ids` (not
// shown), or null when the test is not found: the browser's entry and the
// run window's Analyze.
QWidget* OpenRampAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data = *GetDataManager());
