#pragma once
// The analysis window of one stored custom-protocol test: the protocol's
// parameters and information, the heart rate after each of its phases and
// its workload over the test's heart rate on the Analyze page; the rest is
// the stored-test analysis window's.
#include <memory>
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

class CustomAnalyze;
struct TestIds;

class TCustomAnalyzeForm : public StoredTestAnalyzeForm {
    Q_OBJECT
public:
    // Works on its own copies of `test`, of its person and of its protocol, so
    // a reload of the data manager or a changed or deleted protocol never
    // changes what it shows. `data` stores tags and signals.
    TCustomAnalyzeForm(const CIxoCustom& test, bool metricUnits, MainWindowAccess* mainWindow, QWidget* owner,
                       CIxoBDataManager& data = *GetDataManager());
    ~TCustomAnalyzeForm() override;

    void TranslateTexts();
    // The protocol's workload over the test's heart rate, and the heart rate
    // after each phase.
    void FillProtocolProgression();
    std::string ClipboardText() const override;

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
    QLineSeries* AnalyzeWorkloadSeries;
    QLineSeries* HRSeries;
    QLineSeries* AverageHRSeries;

private:
    void BuildAnalyzePage();
    std::string Text(KindText text) const override;
    std::string Caption() const override;
    std::optional<double> TestChartEnd() const override;
    int MainPhaseEnd() const override { return protocolTime_; }
    std::optional<int> SignalTestSeconds() const override;
    void FillAnalyzePage() override;
    report::Report BuildKindReport() const override;
    // A tag's point carries the tag mark's text.
    void AddTagPoint(int second, const std::string& info) override;
    // The protocol's parameters and information.
    void FillProtocolFields();
    void SetAnalyzeTimeRange(double maximum);
    // The heart rate of the sample taken at `second`; none without one.
    std::optional<int> HeartRateAt(int second) const;

    CIxoCustomProtocol protocol_;
    CIxoCustom test_;
    std::unique_ptr<CustomAnalyze> analysis_;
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
