#pragma once
// The comparison of stored anaerobic tests: a row per test, the compared
// figures as points with their mean on six charts, the range of each figure
// and, while active, the main window's Print and Export. The first bouts'
// powers per kilogram are compared when the tests share no protocol or one
// of a single brake weight, else the fatigue indices. It works on its own
// copies of the tests and the protocol, so a reload never reaches it; it
// deletes itself when closed.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "anaerobic/compare/BoutComparison.h"
#include "base/Report.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"

class CIxoBDataManager;
class MainWindowAccess;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QScatterSeries;
class QTabWidget;
class QTableWidget;
struct TestIds;
struct ZorqStoredTest;

class TBoutComparisonForm : public QWidget {
    Q_OBJECT
public:
    TBoutComparisonForm(std::vector<std::unique_ptr<ZorqStoredTest>> tests,
                        std::optional<CIxoTesvalZorqProtocol> protocol, MainWindowAccess* mainWindow,
                        QWidget* owner);
    ~TBoutComparisonForm() override;

    bool SingleBoutLayout() const { return singleBout_; }
    const std::vector<BoutComparisonData>& Rows() const { return rows_; }

    // The comparison table where the user chooses; whether it was exported.
    bool ExportComparison();
    void PrintComparison();
    report::Report BuildReport() const;
    using ReportShower = std::function<void(QWidget* owner, const report::Report& report)>;
    void SetReportShower(ReportShower shower) { showReport_ = std::move(shower); }

    // The grid's first shown data row, 1-based as the grid numbers them.
    int TopRow() const;

    QTabWidget* GraphsPageControl;
    QChartView* AllChart;
    // Wdec, PPdec, FIw, FIpp and time-to-peak charts, in tab order.
    std::array<QChartView*, 5> SingleCharts{};
    std::array<QScatterSeries*, 4> AllPointSeries{};
    std::array<QScatterSeries*, 5> PointSeries{};
    std::array<QLineSeries*, 5> MeanSeries{};
    QTableWidget* CompDataStringGrid;
    QGroupBox* MiscGroupBox;
    std::array<QLabel*, 6> MiscLabels{};
    std::array<QLineEdit*, 6> MiscEdits{};

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCharts();
    void BuildGrid();
    void BuildStatistics();
    void FormShow();
    void FillGridHeader();
    void FillGrid();
    void FitColumns();
    void FitSubjectColumn();
    void DrawCharts();
    void AllTabSheetShow();
    void SelectRow(int index);

    std::vector<std::unique_ptr<ZorqStoredTest>> tests_;
    std::optional<CIxoTesvalZorqProtocol> protocol_;
    BoutComparison comparison_;
    bool singleBout_;
    std::vector<BoutComparisonData> rows_;
    std::array<std::string, 5> statistics_;
    bool shown_ = false;
    ReportShower showReport_;
};

// The window on copies of the stored `tests` (those gone are left out) and
// of the anaerobic protocol `protocolId` (-1 or gone: none); not shown yet.
QWidget* OpenBoutComparison(const std::vector<TestIds>& tests, int protocolId, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data);
