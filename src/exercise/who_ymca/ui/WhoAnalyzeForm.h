#pragma once
// The analysis window of one stored WHO test: the three levels with the
// chart of heart rate over power extrapolated to the maximal heart rate and
// the oxygen uptake on the Analyze page, the samples with their tags and
// imported signals, the Borg ratings and the test chart; tags and signals are
// edited here, and the window answers the main window's Print and Export.
#include <memory>
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class WhoAnalyze;
struct TestIds;

class TWHOAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test` and of its person, so a reload of the
    // data manager never changes what it shows. `data` stores tags and signals.
    TWHOAnalyzeForm(const CIxoWHO& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                    CIxoBDataManager& data = *GetDataManager());
    ~TWHOAnalyzeForm() override;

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

    const CIxoWHO& TestRecord() const { return test_; }
    const CIxoPerson& PersonCopy() const { return person_; }
    const WhoAnalyze& Analysis() const { return *analysis_; }
    QValueAxis* AnalyzeChartPowerAxis() const { return powerAxis_; }
    QValueAxis* AnalyzeChartHeartRateAxis() const { return heartRateAxis_; }

    QLineEdit* Power1Edit = nullptr;
    QLineEdit* Power2Edit = nullptr;
    QLineEdit* Power3Edit = nullptr;
    QLineEdit* HeartRate1Edit = nullptr;
    QLineEdit* HeartRate2Edit = nullptr;
    QLineEdit* HeartRate3Edit = nullptr;
    QChartView* AnalyzeChart = nullptr;
    QLineSeries* HRLineSeries = nullptr;
    QScatterSeries* HRPointsSeries = nullptr;
    QLineSeries* VerticalSeries = nullptr;  // filled, never drawn

private:
    void BuildAnalyzePage();
    void FillPersonAndTest();
    void FillBorgGrid();
    void FillSampleGrid();
    void FillTags();
    void FillSignals();
    void FillTestChart();
    void FillLevelsAndResults();
    void FillAnalyzeChart();
    void FillCooldownDrop();
    void HideRecordingTabs();
    void AddTagPoint(int second, const std::string& info) override;
    // The second of the sample in the tag editor's row; none below the last sample.
    std::optional<int> EditorSecond() const;

    CIxoPerson person_;
    std::string groupName_;
    CIxoWHO test_;
    CIxoBDataManager& data_;
    std::unique_ptr<WhoAnalyze> analysis_;
    bool metricUnits_;
    QValueAxis* powerAxis_ = nullptr;
    QValueAxis* heartRateAxis_ = nullptr;
};

// Builds the analysis window of the stored WHO test `ids` (not shown), or
// null when the test is not found: the window factory's builder, which serves
// the browser and the run window's Analyze.
QWidget* OpenWhoAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                         CIxoBDataManager& data = *GetDataManager());
