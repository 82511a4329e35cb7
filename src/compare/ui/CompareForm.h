#pragma once
// The base of the three comparison windows: the statistics page, the chart
// page, the test grid with its Remove command, and the hand-over of the main
// window's Print command. The rows and every rule about them live in
// ComparisonModel; this window only shows them. It is a tool window over the
// main window and deletes itself when closed.
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Report.h"
#include "base/ui/WindowContext.h"
#include "compare/ComparisonLoader.h"
#include "compare/ComparisonModel.h"
#include "compare/ComparisonReports.h"
#include "compare/ComparisonView.h"

class CompareChart;
class CIxoBDataManager;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class PrintExportHook;
class QTableView;
class ComparisonGridModel;

class TCompareForm : public QWidget {
    Q_OBJECT
public:
    ~TCompareForm() override;

    // Loads the rows and fills the window; without a row it tells "_CompNoTests",
    // closes itself and answers false. Where another program's lock stopped the
    // load's reads it says that instead, in a read's words, unless a read said
    // it already, and with rows it opens with them and says it once. The
    // comparison is recorded as the last used before it is drawn.
    // `endWaitCursor` runs once the rows are read and drawn, and before any box.
    bool Open(const std::function<void()>& endWaitCursor = {});

    ComparisonModel& Model() { return model_; }
    CompareChart* Chart() const { return chart_; }
    QTableView* InfoStringGrid() const { return grid_; }
    QTabWidget* MainPageControl() const { return pages_; }
    QMenu* GridPopupMenu() const { return popup_; }
    QLineEdit* StatisticsEdit(const char* name) const;
    QLabel* StatisticsLabel(const char* name) const;
    // The lines under the chart (comparison_view::LeftOutLines), below the
    // statistics' boxes; none hides it.
    QLabel* StatisticsLeftOutLabel() const { return leftOutLabel_; }

    // The selected grid row, 1-based.
    int SelectedRow() const;
    // The first row the grid shows, 1-based.
    int TopRow() const;

    // Grid, statistics and chart from the rows, in date order.
    virtual void RefreshComparison();
    void RemoveClick();
    void InfoStringGridClick();
    // A click on the point of grid row `row` selects it.
    void PointClick(int row);
    // Gives the main window's Print command to this window, as activating it
    // does; closing it takes the command back.
    void FormActivate();
    // The report of the comparison in the program's preview; nothing without rows.
    virtual void PrintComparison();
    // The report as it would print now.
    virtual report::Report BuildReport() = 0;

protected:
    TCompareForm(WindowContext& context, CompareTestType type, CIxoBDataManager& data);

    // Appends the rows.
    virtual ComparisonLoad LoadTests() = 0;
    // What an opened comparison records (the last-used list).
    virtual void OnOpened() {}
    virtual QString SubjectText() const = 0;
    virtual QString WhoText() const { return {}; }
    virtual void DrawChart();

    // The comparison as drawn now, stamped with the time, for the reports.
    comparison_report::Picture ReportPicture();
    void ShowReport(const report::Report& report);
    // "_VectorError" when the rows do not fit together; false then.
    bool RowsAgree();

    CIxoBDataManager& data_;
    MainWindowAccess* mainWindow_;
    PrintExportHook* printExport_ = nullptr;
    ComparisonModel model_;
    QLineEdit* whoEdit_ = nullptr;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* BuildStatisticsPage();
    void TranslateCaptions();
    void FillGrid();
    void FitColumns();
    void FitEdits();
    void ShowStatistics(const std::vector<std::string>& leftOutLines);
    void SelectRow(int row);

    QTabWidget* pages_;
    QTableView* grid_;
    ComparisonGridModel* gridModel_;
    CompareChart* chart_;
    QMenu* popup_;
    QLineEdit* subjectEdit_ = nullptr;
    QLabel* leftOutLabel_ = nullptr;
    bool placed_ = false;
};
