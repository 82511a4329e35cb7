#pragma once
// The analysis window of one stored custom-protocol test: the protocol's
// parameters and information, the heart rate after each of its phases and
// its workload over the test's heart rate on the Analyze page, the samples
// with their tags and imported signals, the Borg ratings and the test chart;
// tags and signals are edited here, and the window answers the main window's
// Print and Export.
#include <memory>
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"

class CustomAnalyze;
struct TestIds;

class TCustomAnalyzeForm : public TBaseAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test`, of its person and of its protocol, so
    // a reload of the data manager or a changed or deleted protocol never
    // changes what it shows. `data` stores tags and signals.
    TCustomAnalyzeForm(const CIxoCustom& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                       CIxoBDataManager& data = *GetDataManager());
    ~TCustomAnalyzeForm() override;

    // Fills every page from the copies and the calculator; a second run shows
    // the same with the current signals.
    void ShowTest();
    void TranslateTexts();
    void FillTestChart();
    void FillProtocolProgression();

    // The report as PrintReport prints it, the charts grabbed into it.
    report::Report BuildReport();
    void PrintReport() override;
    bool CopyToClipboard() override;
    std::string ClipboardText() const;
    std::string TestChartAxisLabel(double value) const override;

    // ---- editing (bound to the tag buttons and the signal menu) ----
    void SaveBitBtnClick();
    void RemoveBitBtnClick();
    void AddSignalItemClick();
    // `index` is the signal's place in the calculator's list; nothing happens
    // for an index outside it.
    void DeleteSignalClick(int index);

    const CIxoCustom& TestRecord() const { return test_; }
    const CustomAnalyze& Analysis() const { return *analysis_; }
    // The protocol as it was when the window opened; null for a test without one.
    const CIxoCustomProtocol* Protocol() const { return test_.Protocol; }
    // The seconds of all protocol steps together.
    int ProtocolTime() const { return protocolTime_; }
    QStringList AnalyzeChartLabels() const;
    QCategoryAxis* AnalyzeChartBottomAxis() const { return analyzeBottomAxis_; }
    QValueAxis* AnalyzeChartLeftAxis() const { return analyzeLeftAxis_; }
    QValueAxis* AnalyzeChartRightAxis() const { return analyzeRightAxis_; }

    QGroupBox* ProtParamsGroupBox;
    QLineEdit* TestLenghtEdit;
    QLineEdit* FinalHREdit;
    QLineEdit* KcalEdit;
    QGroupBox* ProtocolInfoGroupBox;
    QLineEdit* ProtNameEdit;
    QLineEdit* ProtCreatorEdit;
    QPlainTextEdit* ProtMemo;
    QLineEdit* ProtocolTimeEdit;
    QGroupBox* HRGroupBox;
    QTableWidget* ProtHeartRatesStringGrid;
    QGroupBox* ProtProgGroupBox;
    QChartView* AnalyzeChart;
    QLineSeries* AnalyzeWorkloadSeries;
    QLineSeries* HRSeries;
    QLineSeries* AverageHRSeries;

private:
    void BuildAnalyzePage();
    void FillPersonAndTest();
    void FillSignals();
    void FillResults();
    void FillCooldownDrop();
    void SetAnalyzeTimeRange(double maximum);
    void AddTagPoint(int second, const std::string& info) override;
    // The heart rate of the sample taken at `second`; none without one.
    std::optional<int> HeartRateAt(int second) const;

    CIxoCustomProtocol protocol_;
    CIxoCustom test_;
    CIxoBDataManager& data_;
    std::unique_ptr<CustomAnalyze> analysis_;
    bool metricUnits_;
    int protocolTime_ = 0;
    QChart* analyzeChart_ = nullptr;
    QCategoryAxis* analyzeBottomAxis_ = nullptr;
    QValueAxis* analyzeLeftAxis_ = nullptr;
    QValueAxis* analyzeRightAxis_ = nullptr;
};

// Builds the analysis window of the stored custom test `ids` (not shown), or
// null when the test is not found. The browser's entry and the run window's opener.
QWidget* OpenCustomAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data = *GetDataManager());
