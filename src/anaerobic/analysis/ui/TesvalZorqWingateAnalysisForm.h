#pragma once
// The Wingate analysis window: one stored single-bout anaerobic test with its
// indices, the 5-s table, the power and cadence curves and two lines the user
// drags over the power curve, and the person's and test's details.
#include <memory>
#include <optional>

#include "anaerobic/analysis/WingateDisplay.h"
#include "anaerobic/analysis/WingateLimitLines.h"
#include "anaerobic/analysis/ui/StoredZorqWindow.h"
#include "anaerobic/analysis/ui/ZorqDataGrid.h"
#include "anaerobic/analysis/ui/ZorqGeneralPage.h"
#include "data/IxoBDataManager.h"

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
class RadioGroup;
struct TestIds;
struct ZorqStoredTest;

class TTesvalZorqWingateAnalysisForm : public StoredZorqWindow, public ZorqGeneralFields {
    Q_OBJECT
public:
    TTesvalZorqWingateAnalysisForm(std::unique_ptr<ZorqStoredTest> stored, bool metricUnits,
                                   MainWindowAccess* mainWindow, QWidget* owner);
    ~TTesvalZorqWingateAnalysisForm() override;

    bool ExportData() override;
    report::Report BuildReport() override;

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
    ZorqDataGrid* DataPer5SecStringGrid = nullptr;
    QGroupBox* TestParamsGroupBox;
    QLineEdit* TestDurationEdit;
    QLineEdit* BrakeWeightEdit;

    QWidget* GeneralInfoTabSheet;

protected:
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
    // Puts the two line widgets where the rules placed them.
    void PlaceLimitLines();
    void ShowLimitLines();
    void LimitsBitBtnClick();
    void DefaultBitBtnClick();

    wingate_display::Weights weights_;
    ZorqGeneralPage* general_ = nullptr;  // GeneralInfoTabSheet
    WingateLimitLines limitLines_;
    std::optional<ChartRange> averageTimes_;  // the drawn average curve's first and last time
    QFrame* dragged_ = nullptr;
};

// The window on the stored test, or null when the test is gone.
QWidget* OpenZorqWingateAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data = *GetDataManager());
