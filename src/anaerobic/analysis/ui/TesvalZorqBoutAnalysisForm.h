#pragma once
// The repeated-sprint analysis window: one stored anaerobic test with all its
// bouts. Summary of the fatigue indices with the bouts' powers, the bouts'
// power, cadence and time-to-peak curves, the result table with each
// column's best and worst marked and a bout's data table, and the person's
// and test's details.
#include <memory>
#include <optional>
#include <vector>

#include "anaerobic/analysis/ZorqChartData.h"
#include "anaerobic/analysis/ui/StoredZorqWindow.h"
#include "anaerobic/analysis/ui/ZorqDataGrid.h"
#include "anaerobic/analysis/ui/ZorqGeneralPage.h"
#include "data/IxoBDataManager.h"
#include "data/anaerobic/IxoTesvalZorqTestSettings.h"

class MainWindowAccess;
class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QScatterSeries;
class QTabWidget;
class QTableWidget;
class QValueAxis;
class RadioGroup;
class ZorqResultTable;
struct TestIds;
struct ZorqStoredTest;

class TTesvalZorqBoutAnalysisForm : public StoredZorqWindow, public ZorqGeneralFields {
    Q_OBJECT
public:
    TTesvalZorqBoutAnalysisForm(std::unique_ptr<ZorqStoredTest> stored, bool metricUnits,
                                MainWindowAccess* mainWindow, QWidget* owner, CIxoBDataManager& data);
    ~TTesvalZorqBoutAnalysisForm() override;

    // The tables go where the user chooses, or to an installed export hook.
    bool ExportData() override;
    report::Report BuildReport() override;

    const ZorqResultTable& Results() const { return *results_; }
    double DisplayPersonWeight() const { return displayPersonWeight_; }
    double DisplayTestWeight() const { return displayTestWeight_; }

    QTabWidget* PageControl;
    QWidget* SummaryTabSheet;
    QWidget* TestGraphTabSheet;
    QWidget* AnalysisTabSheet;
    QWidget* GeneralInfoTabSheet;
    QChartView* SummaryChart;
    std::vector<QScatterSeries*> SummaryPointSeries;  // PP, AP, MP, PD
    std::vector<QLineSeries*> SummaryLineSeries;
    QLineEdit* WdecEdit;
    QLineEdit* PPdecEdit;
    QLineEdit* FIwEdit;
    QLineEdit* FIppEdit;
    QComboBox* GraphComboBox;
    QCheckBox* GraphCheckBox;
    QCheckBox* ShowFlywheelCheckBox;
    QCheckBox* ShowCrankCheckBox;
    QTabWidget* GraphPageControl;
    QChartView* FullPowerChart;
    QChartView* FullRpmChart;
    QChartView* TimePPChart;
    // Pulse, average, flywheel and crank curves of each chart.
    std::vector<QLineSeries*> PowerCurves;
    std::vector<QLineSeries*> RpmCurves;
    std::vector<QLineSeries*> TimeToPeakSeries;
    QTableWidget* ResultStringGrid;
    QGroupBox* DataGroupBox;
    ZorqDataGrid* DataPer5SecStringGrid;
    RadioGroup* ResultsRadioGroup;
    QGroupBox* LegendGroupBox;
    QLabel* SeatHeightLabel;
    QLineEdit* SeatHeightEdit;
    QLabel* StartFootLabel;
    QLineEdit* StartFootEdit;
    QLineEdit* ProtocolEdit;
    QLineEdit* DurationEdit;
    QLineEdit* SamplingVariableEdit;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildSummaryPage();
    void BuildGraphPage();
    void BuildAnalysisPage();
    void BuildGeneralInfoPage();
    void Translate();
    void ShowTest();
    void ShowCaptionAndUnits();
    void ShowPersonAndTestInfo();
    void ShowSummary();
    void FillResultTable();
    void ShowBoutData(int boutIndex);
    void DrawTestGraphs();
    void SelectResultRow(int row);
    void FilterChanged();

    std::unique_ptr<ZorqResultTable> results_;
    ZorqGeneralPage* general_ = nullptr;  // GeneralInfoTabSheet
    std::optional<CIxoTesvalZorqTestSettings> settings_;
    CIxoBDataManager& data_;
    double displayPersonWeight_ = 1;
    double displayTestWeight_ = 1;
    bool shown_ = false;
};

// The window on the stored test, or null when the test is gone.
QWidget* OpenZorqBoutAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                              CIxoBDataManager& data = *GetDataManager());
