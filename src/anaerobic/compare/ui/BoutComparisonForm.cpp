/*
 * Shows a comparison of stored tests as a grid, six charts and a box of ranges, and prints or
 * exports it. The constructor only builds empty widgets; the first show event runs the comparison,
 * copies its rows and then fills grid, charts and statistics from them. The layout flag is settled
 * once from the protocol and steers all of these. The window owns the tests that the comparison
 * merely points to, so both live exactly as long as the window. Selection, charts and report work
 * from the copied rows, while the export reads the comparison itself.
 */
#include "anaerobic/compare/ui/BoutComparisonForm.h"

#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/compare/BoutComparisonView.h"
#include "anaerobic/export/BoutCompDataExporter.h"
#include "anaerobic/export/BoutComparisonReport.h"
#include "anaerobic/export/ui/QtExportDestination.h"
#include "anaerobic/export/ui/ZorqReportLogo.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/PrintExportHook.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"

namespace compview = bout_comparison_view;

namespace {

QString CompQ(const std::string& text) { return QString::fromStdString(text); }

QChartView* CompChartView(const char* name, const char* leftTitle) {
    // The chart of all four zooms once it has rows; the single charts never do.
    QChartView* view = chart_kit::MakeChartView(chart_kit::MakeValueChart(name, "Test #", leftTitle), nullptr,
                                                name, {360, 220}, false);
    // The horizontal axis carries test numbers, so it is stepped by whole tests.
    chart_kit::SetTickStep(*chart_kit::ValueAxis(*view, Qt::Horizontal), 1);
    return view;
}

// The title is what a legend shows for the series; the name serves to identify it.
QScatterSeries* CompPoints(const char* name, const char* title, const QColor& colour) {
    QScatterSeries* series = chart_kit::MakeScatterSeries(name, colour, 8);
    series->setName(title);
    return series;
}

void CompSetRanges(QChartView& view, const compview::ChartRanges& ranges) {
    chart_kit::SetRange(*chart_kit::ValueAxis(view, Qt::Horizontal), ranges.x);
    chart_kit::SetRange(*chart_kit::ValueAxis(view, Qt::Vertical), ranges.y);
}

// Indexed by series. Green comes twice without confusion, because the fifth series, time to peak,
// is drawn only in its own chart and never beside the first.
const QColor kCompSeriesColours[] = {Qt::green, Qt::blue, Qt::red, Qt::black, Qt::green};

}  // namespace

// The layout is computed from the protocol_ member, because the parameter has been moved from by
// then. Members are initialised in the order the class declares them, so protocol_ must stay
// declared before singleBout_.
TBoutComparisonForm::TBoutComparisonForm(std::vector<std::unique_ptr<ZorqStoredTest>> tests,
                                         std::optional<CIxoTesvalZorqProtocol> protocol,
                                         MainWindowAccess* mainWindow, QWidget* owner)
    : QWidget(owner, Qt::Window),
      tests_(std::move(tests)),
      protocol_(std::move(protocol)),
      singleBout_(compview::SingleBoutLayout(protocol_ ? &*protocol_ : nullptr)),
      showReport_([](QWidget* window, const report::Report& report) {
          ShowReportPreview(window, report, ReportPreviewSettings{.state = Qt::WindowMaximized});
      }) {
    setObjectName("BoutComparisonForm");
    // The window deletes itself when closed and takes its tests with it, so whoever opened it must
    // not delete it or keep using the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Comparison");
    // The comparison keeps bare pointers. They stay valid because each test lives in its own heap
    // object held by tests_, which moving the vector does not relocate.
    for (const auto& stored : tests_) comparison_.AddTest(&stored->Test);

    BuildCharts();
    BuildGrid();
    BuildStatistics();
    auto* explanations = new QGridLayout;
    const char* const terms[][2] = {{"TD", "= Test Duration [s]"},           {"Wdec", "= Work Decrement [%]"},
                                    {"PPdec", "= Peak Power Decrement [%]"}, {"FIw", "= Work Fatigue Index"},
                                    {"FIpp", "= Peak Power Fatigue Index"},  {"BW", "= Brake Weight [kg]"},
                                    {"tPP", "= Time to Peak [ms]"}};
    // Fills downwards, four terms to a pair of columns: term 5, "BW", lands in row 1, with its
    // abbreviation in column 2 and its meaning in column 3.
    for (int i = 0; i < 7; ++i) {
        explanations->addWidget(new QLabel(terms[i][0]), i % 4, (i / 4) * 2);
        explanations->addWidget(new QLabel(terms[i][1]), i % 4, (i / 4) * 2 + 1);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(MiscGroupBox);
    side->addLayout(explanations);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(GraphsPageControl, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(CompDataStringGrid, 2);
    setWindowTitle(CompQ(TextCtrl::Instance().GetText("BoutComparisonForm", "Caption")));
    // Both callbacks capture this window. Printing reports nothing back, while the export callback
    // returns the exporter's Exported flag.
    PrintExportHook::InstallShowingFailures(
        *this, mainWindow, [this] { PrintComparison(); }, [this] { return ExportComparison(); });
}

// Defaulted in this file, where ZorqStoredTest is a complete type, as the unique_ptrs in tests_
// need in order to delete their objects.
TBoutComparisonForm::~TBoutComparisonForm() = default;

// ---- building ----

void TBoutComparisonForm::BuildCharts() {
    GraphsPageControl = new QTabWidget;
    GraphsPageControl->setObjectName("GraphsPageControl");
    AllChart = CompChartView("AllChart", "[W/kg]");
    const char* const allNames[] = {"AllPPPointSeries", "AllAPPointSeries", "AllMPPointSeries",
                                    "AllPDPointSeries"};
    const char* const allTitles[] = {"Wdec", "PPdec", "FIw", "FIpp"};
    // These series are separate objects from those of the single charts, although DrawCharts gives
    // both the same points.
    for (int s = 0; s < 4; ++s) {
        AllPointSeries[static_cast<size_t>(s)] = CompPoints(allNames[s], allTitles[s], kCompSeriesColours[s]);
        chart_kit::AddSeries(*AllChart, AllPointSeries[static_cast<size_t>(s)]);
    }
    AllChart->chart()->legend()->setAlignment(Qt::AlignBottom);
    // This tab must be added first: the tab change handler below knows it by index 0. The page is
    // the chart view itself, so the next line names the view after its tab.
    GraphsPageControl->addTab(AllChart, "All Power Indices");
    GraphsPageControl->widget(0)->setObjectName("AllTabSheet");

    const struct {
        const char* chart;
        const char* points;
        const char* line;
        const char* tab;
        const char* caption;
        const char* left;
    } charts[] = {
        {"WdecChart", "PPPointSeries", "PPTrendSeries", "WdecTabSheet", "Work Decrement", "[W/kg]"},
        {"PPdecChart", "APPointSeries", "APTrendSeries", "PPdecTabSheet", "Peak Power Decrement", "[W/kg]"},
        {"FIwChart", "MPPointSeries", "MPTrendSeries", "FIwTabSheet", "Work Fatigue Index", "[W/kg]"},
        {"FIppChart", "PDPointSeries", "PDTrendSeries", "FFppTabSheet", "Peak Power Fatigue Index", "[W/kg]"},
        {"TimeToPeakChart", "TPPointSeries", "TPLineSeries", "TimeToPeakTabSheet", "Time to Peak", "[ms]"}};
    // The entries follow the Series enum, since DrawCharts fills chart s from series s. Moving an
    // entry here without moving it there would put figures under the wrong caption.
    for (size_t c = 0; c < 5; ++c) {
        QChartView* chartView = CompChartView(charts[c].chart, charts[c].left);
        PointSeries[c] = CompPoints(charts[c].points, charts[c].points, kCompSeriesColours[c]);
        // Holds the level line of the mean, two points that DrawCharts sets once the axis range is
        // known.
        MeanSeries[c] = new QLineSeries;
        MeanSeries[c]->setObjectName(charts[c].line);
        MeanSeries[c]->setColor(kCompSeriesColours[c]);
        chart_kit::AddSeries(*chartView, PointSeries[c]);
        chart_kit::AddSeries(*chartView, MeanSeries[c]);
        chartView->chart()->legend()->hide();
        SingleCharts[c] = chartView;
        GraphsPageControl->addTab(chartView, charts[c].caption);
        chartView->setObjectName(charts[c].tab);
    }
    // Connected only after the tabs are added, so adding them does not trigger it. Before the
    // first show, or when the comparison left no rows, there are no statistics to present and the
    // box has to stay hidden.
    connect(GraphsPageControl, &QTabWidget::currentChanged, this, Guarded([this](int index) {
                if (index == 0 && shown_ && !rows_.empty()) AllTabSheetShow();
            }));
}

void TBoutComparisonForm::BuildGrid() {
    CompDataStringGrid = new QTableWidget(0, compview::kGridColumns);
    CompDataStringGrid->setObjectName("CompDataStringGrid");
    CompDataStringGrid->verticalHeader()->hide();
    CompDataStringGrid->verticalHeader()->setDefaultSectionSize(16);
    // Lowers the header's minimum row height, which the style could otherwise set above the 16
    // pixels wanted here.
    CompDataStringGrid->verticalHeader()->setMinimumSectionSize(1);
    CompDataStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CompDataStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CompDataStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by items makes the scroll bar's value a row index. SelectRow depends on this when
    // it sets the bar to a row; with pixel scrolling the same value would move the grid by a few
    // pixels only.
    CompDataStringGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A selected row scrolls by the window's own rule (SelectRow), not Qt's.
    CompDataStringGrid->setAutoScroll(false);
    for (int c = 0; c < compview::kGridColumns; ++c)
        CompDataStringGrid->setColumnWidth(c, compview::kColumnWidths[static_cast<size_t>(c)]);
    // The viewport is watched rather than the grid, because its height decides whether all rows
    // fit, and that settles the width of the subject column.
    CompDataStringGrid->viewport()->installEventFilter(this);
}

void TBoutComparisonForm::BuildStatistics() {
    MiscGroupBox = new QGroupBox;
    MiscGroupBox->setObjectName("MiscGroupBox");
    auto* form = new QFormLayout(MiscGroupBox);
    for (size_t i = 0; i < 6; ++i) {
        MiscLabels[i] = new QLabel;
        MiscLabels[i]->setObjectName(QString("MiscLabel%1").arg(i + 1));
        MiscEdits[i] = ReadOnlyEdit(QString("MiscEdit%1").arg(i + 1).toUtf8().constData(), nullptr);
        form->addRow(MiscLabels[i], MiscEdits[i]);
    }
    MiscGroupBox->hide();  // until the comparison has rows
}

// ---- showing ----

void TBoutComparisonForm::FormShow() {
    // Zero comes back when there are no tests and also when the filters let none through. The
    // window then stays open behind the message with an empty grid, and rows_ stays empty, which
    // is what keeps the tab handler from showing the statistics box.
    if (comparison_.Compare() == 0) {
        UserPrompts::Instance().ShowInformation(
            TextCtrl::Instance().GetText("BoutComparisonForm", "_NoTests"));
        return;
    }
    rows_ = comparison_.Rows();
    // Must precede AllTabSheetShow, which only displays these lines and does not compute them.
    statistics_ = compview::StatisticsLines(comparison_, singleBout_);
    FillGridHeader();
    FillGrid();
    DrawCharts();
    // Connected after the grid is filled, so that filling it and clearing its current cell do not
    // count as a selection. FormShow runs once per window, hence there is one connection and one
    // SelectRow call per change.
    connect(CompDataStringGrid, &QTableWidget::currentCellChanged, this,
            Guarded([this](int row, int, int, int) { SelectRow(row); }));
    AllTabSheetShow();
}

void TBoutComparisonForm::FillGridHeader() {
    const auto cells = compview::HeaderCells(singleBout_);
    QStringList labels;
    for (const std::string& cell : cells) labels << CompQ(cell);
    CompDataStringGrid->setHorizontalHeaderLabels(labels);
}

void TBoutComparisonForm::FillGrid() {
    QTableWidget& grid = *CompDataStringGrid;
    grid.setRowCount(static_cast<int>(rows_.size()));
    // Column colours of the figures: navy, green, blue and red.
    const QColor figureColours[] = {QColor(0x000080), Qt::darkGreen, Qt::blue, Qt::red};
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const auto cells = compview::GridCells(rows_[static_cast<size_t>(r)], r, singleBout_);
        for (int c = 0; c < compview::kGridColumns; ++c) {
            // The grid takes ownership of the item in setItem, so nothing here deletes it.
            auto* item = new QTableWidgetItem(CompQ(cells[static_cast<size_t>(c)]));
            item->setTextAlignment(Qt::AlignCenter);
            // In the multi-bout layout the four coloured columns are exactly the four indices. In
            // the single-bout layout they are BW, PP, AP and MP, while PD and tPP stay black.
            item->setForeground(c >= 4 && c <= 7 ? figureColours[c - 4] : QColor(Qt::black));
            if (c == 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grid.setItem(r, c, item);
        }
    }
    // The window opens with no row chosen; the user's first click then counts as a change and
    // reaches SelectRow.
    grid.clearSelection();
    grid.setCurrentItem(nullptr);
    // Comes last because the widths are measured from the cells just set.
    FitColumns();
}

void TBoutComparisonForm::FitColumns() {
    // The designed widths, or what a larger font needs for the header and the cells.
    QTableWidget& grid = *CompDataStringGrid;
    for (int c = 0; c < compview::kGridColumns; ++c) {
        // The subject column follows the space left by the scroll bar instead of its contents;
        // FitSubjectColumn sets it at the end.
        if (c == 1) continue;
        // Sizes the column to its contents first, only so that the width can be read back. Column
        // 0 is designed 38 wide: contents needing 30 leave it at 38, contents needing 45 widen it
        // to 45.
        grid.resizeColumnToContents(c);
        grid.setColumnWidth(c,
                            std::max(compview::kColumnWidths[static_cast<size_t>(c)], grid.columnWidth(c)));
    }
    FitSubjectColumn();
}

void TBoutComparisonForm::FitSubjectColumn() {
    QTableWidget& grid = *CompDataStringGrid;
    // Compares the height of all rows together with the visible height. Ten rows of 16 take 160
    // pixels: in a viewport of 200 they all show and the column becomes 155 + 17 = 172 wide, while
    // twenty rows take 320 and leave it at 155.
    const bool allRowsShow = grid.verticalHeader()->length() <= grid.viewport()->height();
    grid.setColumnWidth(1, compview::kColumnWidths[1] + (allRowsShow ? compview::kScrollBarWidth : 0));
}

void TBoutComparisonForm::DrawCharts() {
    const auto points = compview::ChartPoints(rows_, singleBout_);
    for (size_t s = 0; s < 4; ++s) AllPointSeries[s]->replace(chart_kit::ChartPoints(points[s]));
    // Every series is replaced, the empty ones too. In the multi-bout layout time to peak has no
    // points, so its chart stays blank.
    for (size_t s = 0; s < compview::kSeriesCount; ++s) {
        PointSeries[s]->replace(chart_kit::ChartPoints(points[s]));
        const auto ranges = compview::SingleChartRanges(points[s]);
        const auto mean = compview::MeanOf(points[s]);
        MeanSeries[s]->clear();
        // The mean line runs over the whole padded width, past the outer points. Three tests with
        // 8, 10 and 12 get a line at 10 from x = 0.8 to 3.2. A series without points gets no line,
        // and its axes keep the range they had.
        if (ranges && mean) {
            MeanSeries[s]->append(ranges->x.min, *mean);
            MeanSeries[s]->append(ranges->x.max, *mean);
            CompSetRanges(*SingleCharts[s], *ranges);
        }
    }
    // There is no common range when the first series is empty, as in the single-bout layout when
    // no test has a body weight. The axes are then left alone.
    if (const auto all = compview::AllChartRanges(points)) CompSetRanges(*AllChart, *all);
}

// Runs at the end of FormShow and again whenever the user returns to the first tab. Both callers
// make sure that there are rows, and statistics_ must already be filled.
void TBoutComparisonForm::AllTabSheetShow() {
    const TextCtrl& t = TextCtrl::Instance();
    MiscGroupBox->setTitle(CompQ(t.GetText("BoutComparisonForm", "_CompStatistics")));
    MiscGroupBox->show();
    MiscLabels[0]->setText(CompQ(t.GetText("BoutComparisonForm", "_NumberOfTests")));
    const std::string single[] = {
        t.GetText("BoutComparisonForm", "_PeakPowerRange"), t.GetText("BoutComparisonForm", "_AvgPowerRange"),
        t.GetText("BoutComparisonForm", "_MinPowerRange"), t.GetText("BoutComparisonForm", "_PowerDropRange"),
        t.GetText("BoutComparisonForm", "_TimeToPeakRange")};
    const std::string multi[] = {t.GetText("BoutComparisonForm", "_WorkDecRange"),
                                 t.GetText("BoutComparisonForm", "_PeakPowerDecRange"),
                                 t.GetText("BoutComparisonForm", "_WorkFatigueRange"),
                                 t.GetText("BoutComparisonForm", "_PPFatigueRange")};
    for (size_t i = 0; i < 5; ++i) {
        // The multi-bout layout has only four titles, so the index is checked before that array is
        // read. The fifth edit still receives its text but is hidden below.
        if (singleBout_ || i < 4) MiscLabels[i + 1]->setText(CompQ(singleBout_ ? single[i] : multi[i]));
        MiscEdits[i + 1]->setText(CompQ(statistics_[i]));
    }
    // The fatigue indices have no fifth range: its line stays out of sight.
    MiscLabels[5]->setVisible(singleBout_);
    MiscEdits[5]->setVisible(singleBout_);
    // Counts the rows left after the filters, which can be fewer than the tests handed to the
    // window.
    MiscEdits[0]->setText(QString::number(rows_.size()));
    // Done here rather than when the chart is built, so it happens only once there are rows, and
    // anew each time the first tab is chosen.
    ChartCursors::Instance().AttachToChart(AllChart);
}

// rowAt counts from 0, while TopRowAfterSelecting expects rows from 1. With no row at the upper
// edge rowAt gives -1, and the result is 0.
int TBoutComparisonForm::TopRow() const { return CompDataStringGrid->rowAt(0) + 1; }

void TBoutComparisonForm::SelectRow(int index) {
    // Also catches the -1 that the grid sends when no cell is current any more.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    QTableWidget& grid = *CompDataStringGrid;
    // When the call comes from the grid's own signal, the row is already current and only the
    // scrolling remains. For any other row the grid's signals are blocked while it is selected, as
    // currentCellChanged would otherwise call this method a second time from within.
    if (grid.currentRow() != index) {
        const QSignalBlocker quiet(grid);
        grid.selectRow(index);
    }
    const int top = compview::TopRowAfterSelecting(index, TopRow());
    // Back to counting from 0: selecting index 6 while row 1 is on top gives top row 7 and scroll
    // value 6. The scroll bar limits the value to its maximum, so near the end of the list the
    // selected row may stand below the top.
    grid.verticalScrollBar()->setValue(top - 1);
}

// ---- print and export ----

report::Report TBoutComparisonForm::BuildReport() const {
    bout_comparison_report::Input input;
    // Passed by pointer, not copied: rows_ must not change while the report is being built.
    input.rows = &rows_;
    input.singleBout = singleBout_;
    input.printedAt = Format::Date(DateTime::Now()) + ' ' + Format::Time(DateTime::Now());
    input.logoPng = ZorqReportLogoPng();
    return bout_comparison_report::Build(input);
}

// The report is built afresh for each print, so its printing time is that of the call. It is
// handed to showReport_, which the constructor sets to open a maximised preview.
void TBoutComparisonForm::PrintComparison() { showReport_(this, BuildReport()); }

bool TBoutComparisonForm::ExportComparison() {
    // The exporter works on comparison_, not on the copied rows. Exporter and destination are
    // locals, so the export has to be finished when Export returns; the flag is read only after
    // that.
    BoutCompDataExporter exporter(&comparison_, singleBout_);
    QtExportDestination destination(this);
    exporter.Export(destination, compview::DefaultExportName(protocol_ ? &*protocol_ : nullptr), false,
                    false);
    return exporter.Exported;
}

// ---- life cycle ----

void TBoutComparisonForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can get further show events, for instance when it is restored after being
    // minimised. The flag is set before FormShow runs, because its message may process events
    // while open, and a second run would compare again and connect the grid twice.
    if (shown_) return;
    shown_ = true;
    RunGuarded([this] { FormShow(); });
}

void TBoutComparisonForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font can need wider columns, or allow the designed widths again, so they are all
    // measured anew.
    if (event->type() == QEvent::FontChange) FitColumns();
}

bool TBoutComparisonForm::eventFilter(QObject* watched, QEvent* event) {
    // Only reacts to the resize and passes the event on, so the viewport still handles it itself.
    if (watched == CompDataStringGrid->viewport() && event->type() == QEvent::Resize) FitSubjectColumn();
    return QWidget::eventFilter(watched, event);
}

// The window gets its own copies of the tests; an id pair for which no copy is returned is left
// out without a message, so fewer tests may be compared than were asked for. The window comes back
// unshown, and the comparison starts only when it is first shown.
QWidget* OpenBoutComparison(const std::vector<TestIds>& tests, int protocolId, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data) {
    std::vector<std::unique_ptr<ZorqStoredTest>> copies;
    for (const TestIds& ids : tests)
        if (auto stored = CopyStoredZorqTest(data, ids.personId, ids.testId))
            copies.push_back(std::move(stored));
    std::optional<CIxoTesvalZorqProtocol> protocol;
    // A negative id, or one that matches no protocol, leaves the protocol empty, and the window
    // then uses the single-bout layout and the general export name.
    for (const CIxoTesvalZorqProtocol& candidate : data.ZorqProtocols())
        if (protocolId >= 0 && candidate.ID == protocolId) protocol = candidate;
    return new TBoutComparisonForm(std::move(copies), std::move(protocol), mainWindow,
                                   mainWindow ? mainWindow->Window() : nullptr);
}
