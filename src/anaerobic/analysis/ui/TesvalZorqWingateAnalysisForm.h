#pragma once
// The Wingate analysis window: one stored single-bout anaerobic test with its
// indices, the 5-s table, the power and cadence curves and two lines the user
// drags over the power curve, and the person's and test's details. While
// active it answers the main window's Print and Export. It works on its own
// copy of the test, so a reload of the data manager never reaches it; it
// deletes itself when closed.
#include <QWidget>
#include <functional>
#include <memory>

#include "anaerobic/analysis/WingateDisplay.h"
#include "anaerobic/analysis/WingateLimitLines.h"
#include "base/Report.h"
#include "data/IxoBDataManager.h"

class CIxoTesvalZorqAnalysis;
class MainWindowAccess;
class QCheckBox;
class QChartView;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class RadioGroup;
struct TestIds;
struct ZorqStoredTest;

class TTesvalZorqWingateAnalysisForm : public QWidget {
    Q_OBJECT
public:
    TTesvalZorqWingateAnalysisForm(std::unique_ptr<ZorqStoredTest> stored, bool metricUnits,
                                   MainWindowAccess* mainWindow, QWidget* owner);
    ~TTesvalZorqWingateAnalysisForm() override;

    // Exports the test where the user chooses; whether it was exported.
    bool ExportData();
    // The report preview; throws when the analysis did not succeed.
    void PrintReport();
    // The report with the charts as they are drawn now.
    report::Report BuildReport();
    using ReportShower = std::function<void(QWidget* owner, const report::Report& report)>;
    void SetReportShower(ReportShower shower) { showReport_ = std::move(shower); }

    const CIxoTesvalZorqAnalysis& Analysis() const { return *analysis_; }
    const WingateLimitLines& LimitLines() const { return limitLines_; }

    // The chart's time (s) at a pixel of its viewport, and back.
    int PowerChartPixel(double seconds) const;
    double PowerChartTime(int pixel) const;

    QTabWidget* PageControl;
    QWidget* TestGraphTabSheet;
    QTabWidget* TestGraphsInnerPageControl;
    QWidget* PowerTabSheet;
    QWidget* RpmTabSheet;
    QWidget* HeartRateTabSheet;
    QLabel* DragLabel;
    QPushButton* LimitsBitBtn;
    QPushButton* DefaultBitBtn;
    QCheckBox* GraphCheckBox;
    QChartView* FullPowerChart;
    QLineSeries* PowerSeries;
    QLineSeries* PowerAvgSeries;
    QFrame* StartLine = nullptr;
    QFrame* EndLine = nullptr;
    QChartView* FullRpmChart;
    QLineSeries* RpmSeries;

    QWidget* AnalysisTabSheet;
    QGroupBox* IndicesGroupBox;
    QLineEdit* PPWEdit;
    QLineEdit* PPWKgEdit;
    QLineEdit* MPWEdit;
    QLineEdit* MPWKgEdit;
    QLineEdit* APWEdit;
    QLineEdit* APWKgEdit;
    QLineEdit* TimeAtPPEdit;
    QGroupBox* GroupBox1;
    QLineEdit* PDWEdit;
    QLineEdit* PDWKgEdit;
    QLineEdit* PDWSEdit;
    QLineEdit* PDWSKgEdit;
    QLineEdit* PDPercEdit;
    QLineEdit* maxSpeedEdit;
    QLineEdit* powerAtMaxSpeedEdit;
    QLineEdit* timeAtMaxSpeedEdit;
    QLineEdit* declineEdit;
    QGroupBox* ResultsGroupBox;
    QTableWidget* DataPer5SecStringGrid = nullptr;
    QGroupBox* TestParamsGroupBox;
    QLineEdit* TestDurationEdit;
    QLineEdit* BrakeWeightEdit;

    QWidget* GeneralInfoTabSheet;
    QLineEdit* FirstNameEdit;
    QLineEdit* LastNameEdit;
    QLineEdit* GroupNameEdit;
    RadioGroup* SexRadioGroup;
    QLineEdit* DayEdit;
    QLineEdit* MonthEdit;
    QLineEdit* YearEdit;
    QLineEdit* HeightEdit;
    QLineEdit* WeightEdit;
    QLineEdit* TestDateTimeEdit;
    QLineEdit* SupervisorEdit;
    QLineEdit* WeightInTestEdit;
    QPlainTextEdit* AdditionalInfoMemo;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGraphPage();
    void BuildAnalysisPage();
    void BuildGeneralInfoPage();
    void TranslateTexts();
    void ShowAll();
    void ShowCaptionAndUnits();
    void ShowPerson();
    void ShowTestInfo();
    void ShowIndices();
    void ShowFiveSecondTable();
    void ShowCurves();
    // The time column widens by a scroll bar's width while every row fits.
    void FitTimeColumn();
    // Puts the two line widgets where the rules placed them.
    void PlaceLimitLines();
    void ShowLimitLines();
    void LimitsBitBtnClick();
    void DefaultBitBtnClick();

    std::unique_ptr<ZorqStoredTest> stored_;
    std::unique_ptr<CIxoTesvalZorqAnalysis> analysis_;
    bool metricUnits_;
    wingate_display::Weights weights_;
    WingateLimitLines limitLines_;
    QFrame* dragged_ = nullptr;
    ReportShower showReport_;
};

// The window on the stored test, or null when the test is gone.
QWidget* OpenZorqWingateAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data = *GetDataManager());
