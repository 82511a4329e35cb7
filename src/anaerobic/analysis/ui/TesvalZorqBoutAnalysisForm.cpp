/*
 * Shows one stored bout test in four tabs: summary chart, test graphs, result table with bout
 * data, and general information. The constructor builds the pages, translates them, and only then
 * fills them from stored_, analysis_ and results_; the test graphs wait for the first showEvent.
 * After that the controls drive it: a table row or the filter leads to ShowBoutData, the graph
 * selection to DrawTestGraphs, and the check boxes only switch curves on and off. The display
 * weights computed in ShowTest are the shared divisors for power per body weight, so they come
 * before the texts, tables and charts that use them.
 */
#include "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h"

#include <QApplication>
#include <QBrush>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqNoValue.h"
#include "anaerobic/analysis/ZorqResultTable.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ui/ZorqDataGrid.h"
#include "anaerobic/analysis/ui/ZorqGeneralPage.h"
#include "anaerobic/analysis/ui/ZorqResultGridDelegate.h"
#include "anaerobic/export/BoutDataExporter.h"
#include "anaerobic/export/ZorqBoutExportHook.h"
#include "anaerobic/export/ZorqBoutExportTables.h"
#include "anaerobic/export/ZorqBoutReport.h"
#include "anaerobic/export/ui/QtExportDestination.h"
#include "anaerobic/export/ui/ZorqReportLogo.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/AxisTicks.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/LongSeries.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

const char* const kBoutFormSection = "TesvalZorqBoutAnalysisForm";

QString BoutQ(const std::string& text) { return QString::fromStdString(text); }
std::string BoutText(const QLineEdit* edit) { return edit->text().toStdString(); }

constexpr QSize kBoutChartMinimum(400, 260);

QChartView* BoutChartView(const char* name, const char* bottomTitle, const char* leftTitle) {
    return chart_kit::MakeChartView(chart_kit::MakeValueChart(name, bottomTitle, leftTitle), nullptr, name,
                                    kBoutChartMinimum);
}

// Sets `axis` to what the curves span along it.
template <class Curves>
void BoutFitAxis(QValueAxis* axis, const Curves& curves, Qt::Orientation orientation) {
    // Tells "no point yet" apart from a real value of 0. For values 5 and 9 the range becomes 5 to
    // 9; comparing with the starting zeros instead would give 0 to 9.
    bool any = false;
    double lo = 0, hi = 0;
    for (const std::vector<ChartPoint>& curve : curves)
        for (const ChartPoint& p : curve) {
            const double v = orientation == Qt::Horizontal ? p.x : p.y;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    // Curves without points leave the axis as it was, so 0 to 0 is never passed on as a range.
    if (any) chart_kit::SetRange(*axis, zorq_charts::Drawable({lo, hi}));
}

}  // namespace

TTesvalZorqBoutAnalysisForm::TTesvalZorqBoutAnalysisForm(std::unique_ptr<ZorqStoredTest> stored,
                                                         bool metricUnits, MainWindowAccess* mainWindow,
                                                         QWidget* owner, CIxoBDataManager& data)
    : StoredZorqWindow(kBoutFormSection, std::move(stored), metricUnits, mainWindow, owner), data_(data) {
    // Made before any page, since the result grid's delegate and FillResultTable both read it. It
    // works on analysis_, which the base class has built by now.
    results_ = std::make_unique<ZorqResultTable>(*analysis_, stored_->Test.PersonWeight);
    CIxoTesvalZorqTestSettings settings(&stored_->Person);
    // settings_ stays empty when the data manager has none for this person; ShowPersonAndTestInfo
    // then hides the seat height and start foot rows.
    if (data_.GetZorqTestSettings(settings)) settings_ = settings;

    PageControl = Named(new QTabWidget, "PageControl");
    BuildSummaryPage();
    BuildGraphPage();
    BuildAnalysisPage();
    BuildGeneralInfoPage();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);

    // Must come after the four pages exist, because it walks the window's child widgets, and
    // before ShowTest, which replaces some of these texts: the pound labels, the axis titles in W
    // and the window title.
    Translate();
    try {
        // ShowTest fills in a fixed order, so an exception in ShowSummary also skips
        // FillResultTable, while the caption and the person's data are already in place.
        ShowTest();
    } catch (const std::exception&) {
        // The window shows what was filled; a bout without results shows empty cells.
    }
    const int firstDuration = stored_->Test.BoutCount() ? stored_->Test.Bouts().front().Duration : 0;
    {
        // Setting the preset is a change of the filter: the first bout's data show.
        const QSignalBlocker quiet(ResultsRadioGroup);
        // The preset follows the first bout's length: 30 s starts with blocks of five seconds, 7 s
        // with single seconds, 3 s with the pulses. A test without bouts counts as 0 s and takes
        // the last choice too.
        ResultsRadioGroup->SetItemIndex(firstDuration >= 10 ? 0 : firstDuration >= 5 ? 1 : 2);
    }
    // Called by hand because the blocker above kept the radio group's signal back. No row has been
    // selected yet, so this shows the bout at index 0.
    RunGuarded([this] { FilterChanged(); });
    // The colours mark the highest and lowest result among the bouts, which says nothing when
    // there is only one.
    if (stored_->Test.BoutCount() == 1) LegendGroupBox->hide();
    // In tests shorter than 10 s the time axes get a tick for each second; a 6 s test would have
    // hardly any labels at the rpm chart's usual step of 5.
    if (stored_->Test.TestDuration < 10)
        for (QChartView* view : {FullPowerChart, FullRpmChart, TimePPChart})
            chart_kit::SetTickStep(*chart_kit::ValueAxis(*view, Qt::Horizontal), 1);
    // The starting tab. For a test with a single bout showEvent later moves on to the graphs and
    // hides this page.
    PageControl->setCurrentWidget(SummaryTabSheet);
    data_.AddLastUsedTest(stored_->Test, TestKind::Anaerobic);
}

TTesvalZorqBoutAnalysisForm::~TTesvalZorqBoutAnalysisForm() = default;

// ---- building ----

void TTesvalZorqBoutAnalysisForm::BuildSummaryPage() {
    // The widgets of the pages are made without a parent. The layouts and the tab widget adopt
    // them, so in the end the window owns them and findChildren in Translate can reach them.
    SummaryTabSheet = NamedPage("SummaryTabSheet", nullptr);
    PageControl->addTab(SummaryTabSheet, "Summary");
    SummaryChart = BoutChartView("SummaryChart", "brake weight [% of bw]", "muscle power output [W/kg]");
    QChart* chart = SummaryChart->chart();
    const struct {
        const char* name;
        QScatterSeries::MarkerShape shape;
        QColor colour;
    } kinds[] = {{"PP", QScatterSeries::MarkerShapeStar, QColor(0xFF0000)},
                 {"AP", QScatterSeries::MarkerShapeRectangle, QColor(0x0000FF)},
                 {"MP", QScatterSeries::MarkerShapeTriangle, QColor(0x008000)},
                 {"PD", QScatterSeries::MarkerShapeRotatedRectangle, QColor(0xFF8000)}};
    // Two series per result: the points, and a thin black line that joins them. ShowSummary fills
    // both lists by index, so the order of these entries has to match the order of the series from
    // BuildSummaryPoints.
    for (const auto& kind : kinds) {
        auto* points = chart_kit::MakeScatterSeries(kind.name, kind.colour, 9);
        points->setObjectName(QString(kind.name) + "Series");
        points->setMarkerShape(kind.shape);
        auto* line = chart_kit::MakeLineSeries((std::string(kind.name) + "LineSeries").c_str(), Qt::black,
                                               Qt::SolidLine, 1);
        chart_kit::AddSeries(*SummaryChart, line);
        chart_kit::AddSeries(*SummaryChart, points);
        // The joining line gets no legend entry of its own, so the legend names PP, AP, MP and PD
        // once.
        for (QLegendMarker* marker : chart->legend()->markers(line)) marker->setVisible(false);
        SummaryPointSeries.push_back(points);
        SummaryLineSeries.push_back(line);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
    axis_ticks::KeepLabelsReadable(chart);

    // These four fields are more than display: BuildReport reads their texts back for the printed
    // indices.
    WdecEdit = ReadOnlyEdit("WdecEdit", nullptr);
    PPdecEdit = ReadOnlyEdit("PPdecEdit", nullptr);
    FIwEdit = ReadOnlyEdit("FIwEdit", nullptr);
    FIppEdit = ReadOnlyEdit("FIppEdit", nullptr);
    auto* indices = new QFormLayout;
    indices->addRow(NamedLabel("WdecLabel", "Decrement in work done (%):", nullptr), WdecEdit);
    indices->addRow(NamedLabel("PPdecLabel", "Decrement in peak power output (%):", nullptr), PPdecEdit);
    indices->addRow(NamedLabel("FIwLabel", "Fatigue index work done:", nullptr), FIwEdit);
    indices->addRow(NamedLabel("FIppLabel", "Peak power fatigue index:", nullptr), FIppEdit);
    auto* layout = new QVBoxLayout(SummaryTabSheet);
    layout->addWidget(SummaryChart, 1);
    layout->addLayout(indices);
}

void TTesvalZorqBoutAnalysisForm::BuildGraphPage() {
    TestGraphTabSheet = NamedPage("TestGraphTabSheet", nullptr);
    PageControl->addTab(TestGraphTabSheet, "Test Graphs");
    GraphComboBox = Named(new QComboBox, "GraphComboBox");
    GraphCheckBox = Named(new QCheckBox("Show raw data"), "GraphCheckBox");
    ShowFlywheelCheckBox = Named(new QCheckBox("Show flywheel revolution data"), "ShowFlywheelCheckBox");
    ShowCrankCheckBox = Named(new QCheckBox("Show crank revolution data"), "ShowCrankCheckBox");
    // Checked before its signal is connected further down, so nothing reacts here. The loop below
    // gives the crank curves the matching visibility itself; change the two together.
    ShowCrankCheckBox->setChecked(true);

    FullPowerChart = BoutChartView("FullPowerChart", "Time [s]", "Power [W/kg]");
    FullRpmChart = BoutChartView("FullRpmChart", "Time [s]", "Rpm");
    TimePPChart = BoutChartView("TimePPChart", "Time from Peak Power [s]", "Power [W/kg]");
    // The colours, names and titles are all indexed by the curve number c, the same index used for
    // curves.power and curves.cadence in DrawTestGraphs. A new curve needs an entry in every one
    // of these arrays, in the same place.
    const QColor colours[] = {QColor(0x808080), QColor(0x0000FF), QColor(0x008000), QColor(0xFF0000)};
    const char* powerNames[] = {"PowerSeries", "PowerAvgSeries", "PowerFlywheelAvgSeries",
                                "PowerCrankAvgSeries"};
    const char* rpmNames[] = {"RpmRawSeries", "RpmSeries", "RpmFlywheelSeries", "RpmCrankAvgSeries"};
    const char* powerTitles[] = {"Power", "Power (average)", "Power (flywheel)", "Power (crank)"};
    const char* rpmTitles[] = {"RPM (raw)", "Rpm", "RPM (flywheel)", "RPM (crank)"};
    // Starting ranges only. DrawTestGraphs fits the axes to the curves once at least one analysed
    // bout gives it points.
    chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical)->setRange(-1000, 1000);
    chart_kit::ValueAxis(*FullRpmChart, Qt::Horizontal)->setRange(-1000, 1000);
    chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical)->setRange(-1000, 1000);
    chart_kit::ValueAxis(*TimePPChart, Qt::Vertical)->setRange(-40, 1960);
    for (int c = 0; c < zorq_charts::kCurveCount; ++c) {
        auto* power = chart_kit::MakeLineSeries(powerNames[c], colours[c], Qt::SolidLine, 1);
        power->setName(powerTitles[c]);
        // The average rpm curve is drawn two pixels wide and the other rpm curves one; the power
        // curves are all one wide.
        auto* rpm = chart_kit::MakeLineSeries(rpmNames[c], colours[c], Qt::SolidLine,
                                              c == zorq_charts::kAverageCurve ? 2 : 1);
        rpm->setName(rpmTitles[c]);
        chart_kit::AddSeries(*FullPowerChart, power);
        chart_kit::AddSeries(*FullRpmChart, rpm);
        // Only the crank curves show at first.
        power->setVisible(c == zorq_charts::kCrank);
        rpm->setVisible(c == zorq_charts::kCrank);
        // The curves are kept for the life of the window and refilled for another selection,
        // unlike the time-to-peak series, which are made anew.
        PowerCurves.push_back(power);
        RpmCurves.push_back(rpm);
    }
    for (QLegendMarker* marker : FullPowerChart->chart()->legend()->markers(PowerCurves[zorq_charts::kPulse]))
        marker->setVisible(false);
    FullPowerChart->chart()->legend()->setAlignment(Qt::AlignBottom);
    // The rpm curves use the same colours as the power curves, whose chart keeps its legend, so
    // the colours can be looked up there.
    FullRpmChart->chart()->legend()->hide();
    TimePPChart->chart()->legend()->setAlignment(Qt::AlignBottom);
    for (QChartView* view : {FullPowerChart, FullRpmChart, TimePPChart})
        axis_ticks::KeepLabelsReadable(view->chart());
    QValueAxis& rpmTime = *chart_kit::ValueAxis(*FullRpmChart, Qt::Horizontal);
    // A labelled tick every 5 s with four minor ticks between two of them, so the minor ticks fall
    // on the whole seconds: 1, 2, 3 and 4 between 0 and 5. The constructor narrows the step to 1
    // for short tests.
    chart_kit::SetTickStep(rpmTime, 5);
    rpmTime.setMinorTickCount(4);
    chart_kit::SetTickStep(*chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical), 20);

    GraphPageControl = Named(new QTabWidget, "GraphPageControl");
    GraphPageControl->setTabPosition(QTabWidget::South);
    const struct {
        const char* name;
        const char* caption;
        QChartView* view;
    } pages[] = {{"PowerTabSheet", "Power", FullPowerChart},
                 {"RpmTabSheet", "Rpm", FullRpmChart},
                 {"TimePPTabSheet", "Time to Peak", TimePPChart}};
    // Each chart gets a sheet of its own with a layout, so it grows with the tab. The sheet's
    // object name is what its translation is found by.
    for (const auto& page : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(page.name);
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->addWidget(page.view);
        GraphPageControl->addTab(sheet, page.caption);
    }

    auto* controls = new QHBoxLayout;
    controls->addWidget(NamedLabel("GraphLabel", "Graph Selection:", nullptr));
    controls->addWidget(GraphComboBox);
    controls->addSpacing(12);
    controls->addWidget(GraphCheckBox);
    controls->addWidget(ShowFlywheelCheckBox);
    controls->addWidget(ShowCrankCheckBox);
    controls->addStretch(1);
    auto* layout = new QVBoxLayout(TestGraphTabSheet);
    layout->addLayout(controls);
    layout->addWidget(GraphPageControl, 1);

    // Until the window has been shown there is nothing to redraw: showEvent draws the graphs the
    // first time and reads the selection then.
    connect(GraphComboBox, &QComboBox::currentIndexChanged, this, Guarded([this](int) {
                if (shown_) DrawTestGraphs();
            }));
    connect(GraphCheckBox, &QCheckBox::toggled, this, Guarded([this](bool on) {
                PowerCurves[zorq_charts::kAverageCurve]->setVisible(on);
                RpmCurves[zorq_charts::kAverageCurve]->setVisible(on);
            }));
    // Only the visibility changes. DrawTestGraphs fills the hidden curves as well, so nothing has
    // to be computed when a box is ticked, and the choice survives a change of the graph
    // selection.
    connect(ShowFlywheelCheckBox, &QCheckBox::toggled, this, Guarded([this](bool on) {
                PowerCurves[zorq_charts::kFlywheel]->setVisible(on);
                RpmCurves[zorq_charts::kFlywheel]->setVisible(on);
            }));
    connect(ShowCrankCheckBox, &QCheckBox::toggled, this, Guarded([this](bool on) {
                PowerCurves[zorq_charts::kCrank]->setVisible(on);
                RpmCurves[zorq_charts::kCrank]->setVisible(on);
            }));
}

void TTesvalZorqBoutAnalysisForm::BuildAnalysisPage() {
    AnalysisTabSheet = NamedPage("AnalysisTabSheet", nullptr);
    PageControl->addTab(AnalysisTabSheet, "Test Data and Analysis");
    // Starts without rows; ShowSummary sets their number from the analysis and FillResultTable
    // creates the cells.
    ResultStringGrid = Named(new QTableWidget(0, ZorqResultTable::kColumns), "ResultStringGrid");
    ResultStringGrid->setHorizontalHeaderLabels(
        {"Bout", "Brake Weight [kg]", "Peak Power [W]", "Peak Power [W/kg]", "Time at Peak Power [ms]",
         "Average Power [W]", "Average Power [W/kg]", "Minimum Power [W]", "Minimum Power [W/kg]",
         "Power Drop [W]", "Power Drop [W/kg]", "Power Drop [W/s]", "Power Drop [W/s/kg]", "Power Drop [%]",
         "Max Speed [rpm]", "Power at Max Speed [W]", "Time at Max Speed [ms]", "Decline in Power [W]",
         "Peak Work Done [J]"});
    ResultStringGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ResultStringGrid->verticalHeader()->hide();
    // The table picks a bout, not a cell: one whole row at a time, and read-only, since the cells
    // are only text copied out of results_.
    ResultStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The marks are not stored in the cells. The delegate asks for them by row and column through
    // this function, so results_ has to exist whenever the grid paints.
    ResultStringGrid->setItemDelegate(new ZorqResultGridDelegate(
        [this](int row, int column) { return results_->MarkOf(row, column); }, ResultStringGrid));

    DataPer5SecStringGrid = new ZorqDataGrid;
    DataGroupBox = NamedGroup("DataGroupBox", "Test Data  ", nullptr);
    (new QVBoxLayout(DataGroupBox))->addWidget(DataPer5SecStringGrid);

    // The position of an item is its meaning: 0 is blocks of five seconds, 1 is seconds, 2 is the
    // single pulses. The constructor's preset, ShowBoutData and the translated items all count on
    // this order.
    ResultsRadioGroup =
        new RadioGroup("ResultsRadioGroup", "Filter Test Data", {"5 seconds", "1 seconds", "None"});
    connect(ResultsRadioGroup, &RadioGroup::ItemIndexChanged, this,
            Guarded([this](int) { FilterChanged(); }));

    LegendGroupBox = NamedGroup("LegendGroupBox", "Legend", nullptr);
    auto* legend = new QGridLayout(LegendGroupBox);
    // A label normally paints no background of its own, so autoFillBackground is needed for the
    // palette's window colour to appear as a coloured box.
    const auto swatch = [](const char* name, const QColor& colour) {
        auto* box = new QLabel;
        box->setObjectName(name);
        box->setFixedSize(24, 14);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, colour);
        box->setPalette(palette);
        return box;
    };
    auto* bold = NamedLabel("BoldLabel", "Bold", nullptr);
    QFont boldFont = bold->font();
    boldFont.setBold(true);
    bold->setFont(boldFont);
    legend->addWidget(swatch("HighestSwatch", QColor(0x88FF88)), 0, 0);
    legend->addWidget(NamedLabel("HighestLabel", "= Highest Result", nullptr), 0, 1);
    legend->addWidget(swatch("LowestSwatch", QColor(0xCACBFF)), 1, 0);
    legend->addWidget(NamedLabel("LowestLabel", "= Lowest Result", nullptr), 1, 1);
    legend->addWidget(bold, 2, 0);
    legend->addWidget(NamedLabel("SelectedLabel", "= Selected Bout", nullptr), 2, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(ResultsRadioGroup);
    side->addWidget(LegendGroupBox);
    side->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(DataGroupBox, 1);
    lower->addLayout(side);
    auto* layout = new QVBoxLayout(AnalysisTabSheet);
    layout->addWidget(ResultStringGrid, 1);
    layout->addLayout(lower, 1);

    // The first argument is the new row, or -1 when no cell is current any more, which
    // SelectResultRow ignores. The signal also comes when only the column changes, and the same
    // bout is then shown again.
    connect(ResultStringGrid, &QTableWidget::currentCellChanged, this,
            Guarded([this](int row, int, int, int) { SelectResultRow(row); }));
}

void TTesvalZorqBoutAnalysisForm::BuildGeneralInfoPage() {
    ZorqGeneralNames names;
    names.personBox = "PersonGroupBox";
    names.birthBox = "BirthGroupBox";
    names.testBox = "TestGroupBox";
    names.infoBox = "InfoGroupBox";
    names.dateTimeLabel = "DateTimeLabel";
    general_ = new ZorqGeneralPage(names);
    GeneralInfoTabSheet = general_;
    PageControl->addTab(general_, "General Information");
    // Copies the page's field pointers into this form's own ZorqGeneralFields part, so that names
    // such as SexRadioGroup and WeightLabel can be used here directly. It has to follow the page's
    // creation and precede any use of those names.
    static_cast<ZorqGeneralFields&>(*this) = *general_;
    // This window's sex items stand without a caption, and its boxes are greyed.
    SexRadioGroup->setTitle(QString());
    general_->DisableBoxes();

    // These two labels are kept as members, unlike the labels of the rows below, because label and
    // field have to be hidden together when the person has no test settings.
    SeatHeightLabel = NamedLabel("SeatHeightLabel", "Seat Height:", nullptr);
    SeatHeightEdit = ReadOnlyEdit("SeatHeightEdit", nullptr);
    StartFootLabel = NamedLabel("StartFootLabel", "Start Foot:", nullptr);
    StartFootEdit = ReadOnlyEdit("StartFootEdit", nullptr);
    ProtocolEdit = ReadOnlyEdit("ProtocolEdit", nullptr);
    DurationEdit = ReadOnlyEdit("DurationEdit", nullptr);
    SamplingVariableEdit = ReadOnlyEdit("SamplingVariableEdit", nullptr);
    general_->AddTestRow(SeatHeightLabel, SeatHeightEdit);
    general_->AddTestRow(StartFootLabel, StartFootEdit);
    general_->AddTestRow(NamedLabel("ProtocolLabel", "Protocol:", nullptr), ProtocolEdit);
    general_->AddTestRow(NamedLabel("DurationLabel", "Duration [s]:", nullptr), DurationEdit);
    general_->AddTestRow(NamedLabel("SamplingVariableLabel", "Sampling Variable:", nullptr),
                         SamplingVariableEdit);
}

// ---- texts ----

void TTesvalZorqBoutAnalysisForm::Translate() {
    // Tab pages, labels, check boxes and groups by their names.
    for (QWidget* control : findChildren<QWidget*>()) TranslateControl("TesvalZorqBoutAnalysisForm", control);
    const TextCtrl& t = TextCtrl::Instance();
    // Header cells are not widgets, so the loop over the children does not reach them. The 19
    // texts, 0 to 18, stand in the order of the English headers in BuildAnalysisPage and have to
    // match ZorqResultTable::kColumns when a column is added or moved.
    ResultStringGrid->setHorizontalHeaderLabels({
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn0")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn1")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn2")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn3")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn4")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn5")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn6")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn7")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn8")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn9")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn10")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn11")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn12")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn13")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn14")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn15")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn16")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn17")),
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultColumn18")),
    });
    // Replaces the captions but not their order, which carries the meaning of the filter. The
    // constructor selects the preset after this.
    ResultsRadioGroup->SetItems({BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultsRadioGroup0")),
                                 BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultsRadioGroup1")),
                                 BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "ResultsRadioGroup2"))});
    general_->SetSexTexts(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "SexRadioGroup0")),
                          BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "SexRadioGroup1")));
    // Axis titles belong to the charts and are no child widgets either, so they are set one by
    // one. For a test without a body weight ShowCaptionAndUnits later puts titles in W over the
    // power axes.
    chart_kit::ValueAxis(*SummaryChart, Qt::Vertical)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_SummaryChartLeft")));
    chart_kit::ValueAxis(*SummaryChart, Qt::Horizontal)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_SummaryChartBottom")));
    chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_FullPowerChartBottom")));
    // Both time axes share one text, so a change of that entry shows on the power chart and on the
    // rpm chart.
    chart_kit::ValueAxis(*FullRpmChart, Qt::Horizontal)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_FullPowerChartBottom")));
    chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_FullPowerChartLeft")));
    chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_FullRpmChartLeft")));
    chart_kit::ValueAxis(*TimePPChart, Qt::Vertical)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_TimePPChartLeft")));
    chart_kit::ValueAxis(*TimePPChart, Qt::Horizontal)
        ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_TimePPChartBottom")));
    // Only names that can appear in a legend are translated. The rpm curves keep their English
    // names, since the legend of their chart is hidden.
    PowerCurves[zorq_charts::kAverageCurve]->setName(
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_PowerAverage")));
    PowerCurves[zorq_charts::kFlywheel]->setName(
        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_PowerFlywheel")));
    PowerCurves[zorq_charts::kCrank]->setName(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_PowerCrank")));
}

// ---- showing the test ----

void TTesvalZorqBoutAnalysisForm::ShowTest() {
    const CIxoPerson& person = stored_->Person;
    const CIxoTesvalZorqTest& test = stored_->Test;
    // Whole kilograms of the person, as the person's weight has always been shown.
    const int personKg = person.Weight / 1000;
    // This weight is only shown, on the general page, while displayTestWeight_ divides the power.
    // A weight of 72600 gives 72 here, and anything below 1000 becomes 1 instead of 0.
    displayPersonWeight_ = personKg == 0 ? 1 : personKg;
    // Without a weight in the test nothing is per kilogram or pound: the charts stay in W.
    displayTestWeight_ = test.PersonWeight == 0 ? 1 : test.PersonWeight * 0.001;
    // In pounds the same divisor yields W per pound. For a test with a weight of 80000 the metric
    // divisor is 80, so 400 W is shown as 5 W/kg. Without a weight the divisor has to stay exactly
    // 1, hence the condition on the second line only.
    if (!metricUnits_) {
        displayPersonWeight_ *= kZorqPoundsPerKilogram;
        if (test.PersonWeight != 0) displayTestWeight_ *= kZorqPoundsPerKilogram;
    }
    // The order matters twice: ShowPersonAndTestInfo appends the date to the title that
    // ShowCaptionAndUnits sets, and FillResultTable writes only into rows that ShowSummary has
    // created.
    ShowCaptionAndUnits();
    ShowPersonAndTestInfo();
    ShowSummary();
    FillResultTable();
}

void TTesvalZorqBoutAnalysisForm::ShowCaptionAndUnits() {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string name = stored_->Person.FirstName + ' ' + stored_->Person.LastName;
    setWindowTitle(BoutQ(FormatText(t.GetText("TesvalZorqBoutAnalysisForm", "Caption"), {name})));
    // The metric captions are already in place from Translate, so only the pound versions need
    // setting.
    if (!metricUnits_) {
        WeightLabel->setText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_WeightLB")));
        WeightInTestLabel->setText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_WeightInTestLB")));
    }
    DataPer5SecStringGrid->SetHeaders(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_Time")), metricUnits_,
                                      "Rpm");
    // displayTestWeight_ is 1 in this case and the charts plot plain W, so the titles must not
    // promise a value per body weight.
    if (stored_->Test.PersonWeight == 0) {
        chart_kit::ValueAxis(*SummaryChart, Qt::Vertical)
            ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_SummaryChartLeftW")));
        for (QChartView* view : {FullPowerChart, TimePPChart})
            chart_kit::ValueAxis(*view, Qt::Vertical)
                ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_PowerW")));
    }
}

void TTesvalZorqBoutAnalysisForm::ShowPersonAndTestInfo() {
    const TextCtrl& t = TextCtrl::Instance();
    const CIxoTesvalZorqTest& test = stored_->Test;
    general_->ShowPerson(stored_->Person, stored_->GroupName,
                         Format::PrecisionNumber(displayPersonWeight_, 4, 1), metricUnits_);
    const std::string created = Format::DateTimeWith(test.Created, "dd.MM.yyyy  HH:mm:ss");
    // Adds to the title that is there, so it may run only once for each time the caption is set
    // anew; a second run would show the date twice.
    setWindowTitle(windowTitle() + ' ' + BoutQ(created));
    // The weight at the time of the test can differ from the person's present weight in the group
    // above. When it is missing, the no-value text is shown and not the substitute divisor 1.
    general_->ShowTest(
        created, test.Supervisor,
        test.PersonWeight == 0 ? kZorqNoValue : Format::PrecisionNumber(displayTestWeight_, 6, 1),
        test.AdditionalInfo);
    ProtocolEdit->setText(BoutQ(ZorqProtocolText(*stored_)));
    if (settings_) {
        // Any start foot other than 0 is shown as the right one.
        SeatHeightEdit->setText(QString::number(settings_->SeatHeight));
        StartFootEdit->setText(BoutQ(settings_->StartFoot != 0
                                         ? t.GetText("TesvalZorqBoutAnalysisForm", "_Right")
                                         : t.GetText("TesvalZorqBoutAnalysisForm", "_Left")));
    } else {
        for (QWidget* w :
             std::initializer_list<QWidget*>{SeatHeightLabel, SeatHeightEdit, StartFootLabel, StartFootEdit})
            w->hide();
    }
    // The first bout's length stands for the whole test; without bouts the field stays empty, and
    // front() is not touched.
    DurationEdit->setText(test.BoutCount() ? QString::number(test.Bouts().front().Duration) : QString());
    SamplingVariableEdit->setText(test.SamplingMagnets == 2692 || test.SamplingMagnets == 1
                                      ? BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_Default"))
                                      : BoutQ(Format::PrecisionNumber(test.GetSamplingVariable(), 4, 4)));
}

void TTesvalZorqBoutAnalysisForm::ShowSummary() {
    const TextCtrl& t = TextCtrl::Instance();
    // The precision chosen here also decides the printed report, which takes the texts of these
    // four fields and does not ask the analysis again.
    WdecEdit->setText(BoutQ(Format::PrecisionFixed(analysis_->GetWorkDecrement(), 4, 1)));
    PPdecEdit->setText(BoutQ(Format::PrecisionFixed(analysis_->GetPeakPowerDecrement(), 4, 1)));
    FIwEdit->setText(BoutQ(Format::PrecisionFixed(analysis_->GetWorkFatigueIndex(), 4, 1)));
    FIppEdit->setText(BoutQ(Format::PrecisionFixed(analysis_->GetPeakPowerFatigueIndex(), 4, 1)));
    // One row per bout analysis, including bouts that could not be analysed, so a row number is
    // always the index of its bout.
    ResultStringGrid->setRowCount(analysis_->BoutAnalysisCount());

    const zorq_charts::SummaryPoints summary =
        zorq_charts::BuildSummaryPoints(*analysis_, displayTestWeight_);
    // The points and the line that joins them get the same coordinates; replace() drops what an
    // earlier call has put in.
    for (int s = 0; s < zorq_charts::kSummarySeriesCount; ++s) {
        SummaryPointSeries[s]->replace(chart_kit::ChartPoints(summary.series[s]));
        SummaryLineSeries[s]->replace(SummaryPointSeries[s]->points());
    }
    // In this mode the horizontal axis counts the bouts instead of showing the brake weight, so
    // the title set by Translate no longer fits.
    if (summary.boutNumberMode)
        chart_kit::ValueAxis(*SummaryChart, Qt::Horizontal)
            ->setTitleText(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_BoutNumber")));
    chart_kit::SetRange(*chart_kit::ValueAxis(*SummaryChart, Qt::Horizontal),
                        zorq_charts::Drawable(summary.x));
    chart_kit::SetRange(*chart_kit::ValueAxis(*SummaryChart, Qt::Vertical), zorq_charts::Drawable(summary.y));

    // Clearing and filling the box changes its current index, which would otherwise call for a
    // redraw while the list is half built.
    const QSignalBlocker block(GraphComboBox);
    GraphComboBox->clear();
    GraphComboBox->addItem(BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_All")));
    // Entry 0 is all bouts and entry n is bout n, so DrawTestGraphs subtracts one to get the
    // index.
    for (int b = 1; b <= analysis_->BoutAnalysisCount(); ++b) GraphComboBox->addItem(QString::number(b));
    GraphComboBox->setCurrentIndex(0);
}

void TTesvalZorqBoutAnalysisForm::FillResultTable() {
    // Bounded by both counts, so no item is made for a row the grid does not have. The grid takes
    // ownership of the items handed to setItem.
    for (int row = 0; row < results_->RowCount() && row < ResultStringGrid->rowCount(); ++row)
        for (int c = 0; c < ZorqResultTable::kColumns; ++c) {
            auto* item = new QTableWidgetItem(BoutQ(results_->Cell(row, c)));
            item->setTextAlignment(Qt::AlignCenter);
            ResultStringGrid->setItem(row, c, item);
        }
    // The widths depend on the texts just filled in and on the font; changeEvent repeats these two
    // calls when the font changes.
    ResultStringGrid->resizeColumnsToContents();
    grid_cells::FitHeaderWidths(*ResultStringGrid);
}

// ---- the data table ----

void TTesvalZorqBoutAnalysisForm::ShowBoutData(int boutIndex) {
    std::vector<std::array<std::string, 4>> rows;
    // The index is checked before the bout is fetched. For a bad index or a bout without an
    // analysis the list stays empty and is still passed to ShowRows, so the data of the bout shown
    // before do not remain.
    if (boutIndex >= 0 && boutIndex < analysis_->BoutAnalysisCount() &&
        analysis_->GetBoutAnalysis(boutIndex).IsAnalysed()) {
        const CIxoTesvalZorqBoutAnalysis& bout = analysis_->GetBoutAnalysis(boutIndex);
        const int filter = ResultsRadioGroup->ItemIndex();
        // A 5-s block without power shows dashes; seconds and pulses show their values.
        const auto add = [&](std::string time, double cadence, double power) {
            // Written as !(power > 0) so that a value that is not a number gives a dash as well as
            // zero and negative power. A block with 95 rpm and 0 W reads "-", "-", "95": the
            // cadence is shown in any case.
            const bool dash = filter == 0 && !(power > 0);
            const std::string perKg = stored_->Test.PersonWeight == 0
                                          ? kZorqNoValue
                                          : Format::PrecisionNumber(power / displayTestWeight_, 6, 2);
            // The columns are time, power, power per body weight and cadence, while the tables
            // hand over the cadence first and the power second.
            rows.push_back({std::move(time), dash ? "-" : Format::PrecisionNumber(power, 6, 2),
                            dash ? "-" : perKg, Format::PrecisionNumber(cadence, 5, 0)});
        };
        if (filter == 0) {
            // The key is the end of the block in seconds: 5 gives "0...5" and 10 gives "5...10".
            for (const auto& [k, values] : bout.GetFiveSecondTable())
                add(std::to_string(k - 5) + "..." + std::to_string(k), values.first, values.second);
        } else if (filter == 1) {
            for (const auto& [k, values] : bout.GetSecondTable())
                add(std::to_string(k), values.first, values.second);
        } else {
            for (const SeriesPoint& p : bout.GetPulseSeries())
                add(Format::PrecisionNumber(p.Time, 6, 2), p.Cadence, p.Power);
        }
    }
    DataPer5SecStringGrid->ShowRows(rows);
}

void TTesvalZorqBoutAnalysisForm::SelectResultRow(int row) {
    // The current row is -1 when the table has lost its current cell; the data shown last then
    // stay.
    if (row < 0) return;
    if (row < analysis_->BoutAnalysisCount()) ShowBoutData(row);
    // Rows count from 0 and bouts from 1, so row 0 is announced as bout 1.
    DataGroupBox->setTitle(
        BoutQ(FormatText(TextCtrl::Instance().GetText("TesvalZorqBoutAnalysisForm", "_BoutFor"), {row + 1})));
    // Repaints all visible cells, not just the two whose state changed, so that the delegate can
    // mark the whole row of the newly selected bout and unmark the old one.
    ResultStringGrid->viewport()->update();
}

void TTesvalZorqBoutAnalysisForm::FilterChanged() {
    // Keeps the bout chosen in the table when the filter changes, and falls back on the first one
    // while no row is selected.
    const int row = ResultStringGrid->currentRow();
    ShowBoutData(row < 0 ? 0 : row);
}

// ---- the test graphs ----

void TTesvalZorqBoutAnalysisForm::DrawTestGraphs() {
    // removeSeries gives the ownership back to the caller, so each series has to be deleted here.
    // The list is cleared right after, since its pointers are no longer valid.
    for (QAbstractSeries* series : TimeToPeakSeries) {
        TimePPChart->chart()->removeSeries(series);
        delete series;
    }
    TimeToPeakSeries.clear();
    const int selection = GraphComboBox->currentIndex();
    zorq_charts::BoutCurves curves;
    std::vector<int> bouts;
    // Selection 3 is the bout at index 2, selection 0 takes them all. An empty box reports -1: no
    // bout is collected, and the curves below are emptied.
    if (selection > 0) bouts.push_back(selection - 1);
    if (selection == 0)
        for (int b = 0; b < analysis_->BoutAnalysisCount(); ++b) bouts.push_back(b);
    std::vector<int> drawn;
    std::vector<std::vector<ChartPoint>> toPeak;
    for (int b : bouts) {
        const CIxoTesvalZorqBoutAnalysis& bout = analysis_->GetBoutAnalysis(b);
        // A bout without an analysis is passed over, but drawn remembers the true index of the
        // others, in step with toPeak. If the second of three bouts is missing, drawn holds 0 and
        // 2 and the series are still numbered 1 and 3.
        if (!bout.IsAnalysed()) continue;
        zorq_charts::AppendBoutCurves(curves, bout, displayTestWeight_);
        toPeak.push_back(zorq_charts::TimeToPeakPoints(bout, displayTestWeight_));
        drawn.push_back(b);
    }
    // The axes before the curves: a chart lays out and strokes its curves
    // again for every range set after them.
    if (!curves.cadence[zorq_charts::kAverageCurve].empty()) {
        BoutFitAxis(chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal), curves.power, Qt::Horizontal);
        BoutFitAxis(chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical), curves.power, Qt::Vertical);
        BoutFitAxis(chart_kit::ValueAxis(*FullRpmChart, Qt::Horizontal), curves.cadence, Qt::Horizontal);
        BoutFitAxis(chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical), curves.cadence, Qt::Vertical);
        BoutFitAxis(chart_kit::ValueAxis(*TimePPChart, Qt::Horizontal), toPeak, Qt::Horizontal);
        BoutFitAxis(chart_kit::ValueAxis(*TimePPChart, Qt::Vertical), toPeak, Qt::Vertical);
    }
    // Has to follow the fitting above, which would overwrite it: the top of the rpm axis comes
    // from CadenceAxisMax and not from the plain span of the curves. It is set even when there are
    // no curves.
    chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical)->setMax(zorq_charts::CadenceAxisMax(curves));
    // Curves without points are set too, which clears what the previous selection left in them.
    for (int c = 0; c < zorq_charts::kCurveCount; ++c) {
        chart_kit::SetLongSeries(*PowerCurves[c], chart_kit::ChartPoints(curves.power[c]));
        chart_kit::SetLongSeries(*RpmCurves[c], chart_kit::ChartPoints(curves.cadence[c]));
    }
    PowerCurves[zorq_charts::kPulse]->setVisible(GraphCheckBox->isChecked());
    RpmCurves[zorq_charts::kPulse]->setVisible(GraphCheckBox->isChecked());
    const TextCtrl& t = TextCtrl::Instance();
    for (size_t i = 0; i < drawn.size(); ++i) {
        const int b = drawn[i];
        // The colour depends on the bout's own index and not on its place in the list, so a bout
        // keeps its colour whether it is drawn alone or with the others.
        auto* series = chart_kit::MakeLineSeries("TimeToPeakSeries", QColor(zorq_charts::BoutColour(b)),
                                                 Qt::SolidLine, 1);
        series->setName(QString::number(b + 1) + ". " +
                        BoutQ(t.GetText("TesvalZorqBoutAnalysisForm", "_Bout")));
        chart_kit::AddSeries(*TimePPChart, series);
        // A bout's every pulse, drawn a few points per pixel column as the other curves.
        chart_kit::SetLongSeries(*series, chart_kit::ChartPoints(toPeak[i]));
        TimeToPeakSeries.push_back(series);
    }
}

// ---- print and export ----

bool TTesvalZorqBoutAnalysisForm::ExportData() {
    // The settings are fetched from the data manager through this function and not taken from
    // settings_, which holds what was there when the window opened.
    const ZorqExportTables tables = BuildZorqExportTables(
        *stored_, *analysis_, *results_, metricUnits_, [this]() -> std::optional<CIxoTesvalZorqTestSettings> {
            CIxoTesvalZorqTestSettings settings(&stored_->Person);
            if (!data_.GetZorqTestSettings(settings)) return std::nullopt;
            return settings;
        });
    // An installed hook takes the place of the whole export below, and its answer becomes the
    // result. It gets the same tables and file name, so both ways start from the same content.
    if (const auto& hook = zorq_export::CurrentHook())
        return hook(tables, *analysis_, stored_->Test, metricUnits_, ZorqExportFileName(*stored_));
    BoutDataExporter exporter(analysis_.get(), &stored_->Test, metricUnits_);
    // Both texts have to be handed over before Export, which is the call that writes to the
    // destination the user chooses.
    exporter.SetCompactText(tables.Compact);
    exporter.SetExtendedText(tables.Extended);
    QtExportDestination destination(this);
    exporter.Export(destination, ZorqExportFileName(*stored_), true, true);
    return exporter.Exported;
}

namespace {

// The chart as the report shows it: on white, narrow margins, large axis
// titles and legend at the bottom. The window's chart is left as it was.
std::vector<std::uint8_t> WriteChartToReport(QChartView& view) {
    QChart* chart = view.chart();
    const QBrush background = chart->backgroundBrush();
    const QMargins margins = chart->margins();
    const Qt::Alignment legendPlace = chart->legend()->alignment();
    const QFont legendFont = chart->legend()->font();
    std::vector<QFont> titleFonts;
    // One font per axis, in the order of axes(), because the titles may differ; they are put back
    // by position at the end.
    for (QAbstractAxis* axis : chart->axes()) titleFonts.push_back(axis->titleFont());

    chart->setBackgroundBrush(Qt::white);
    chart->setMargins({2, 2, 2, 2});
    QFont large = legendFont;
    large.setPointSize(14);
    chart->legend()->setFont(large);
    chart->legend()->setAlignment(Qt::AlignBottom);
    for (QAbstractAxis* axis : chart->axes()) {
        QFont font = axis->titleFont();
        font.setPointSize(14);
        axis->setTitleFont(font);
    }
    // Ten pixels per millimetre of the printed picture, whatever size the window has: a width of
    // 160 mm would give 1600 pixels.
    const QSize size(static_cast<int>(zorq_report::kPictureWidthMm * 10),
                     static_cast<int>(zorq_report::kPictureHeightMm * 10));
    // The picture has to be taken between the changes above and the restoring below, since the
    // window's own chart is altered for it and not a copy.
    std::vector<std::uint8_t> png = chart_kit::ChartPicture(view, size);

    chart->setBackgroundBrush(background);
    chart->setMargins(margins);
    chart->legend()->setFont(legendFont);
    chart->legend()->setAlignment(legendPlace);
    const auto axes = chart->axes();
    // Checks both lengths, so an axis without a saved font is left alone instead of reading past
    // the end of the list.
    for (qsizetype i = 0; i < axes.size() && i < static_cast<qsizetype>(titleFonts.size()); ++i)
        axes[i]->setTitleFont(titleFonts[static_cast<size_t>(i)]);
    return png;
}

}  // namespace

report::Report TTesvalZorqBoutAnalysisForm::BuildReport() {
    zorq_report::Input input;
    // Plain pointers to what the window owns; they hold because the report is built before this
    // method returns.
    input.stored = stored_.get();
    input.results = results_.get();
    // A summary compares bouts, so it is printed from two bouts on.
    input.printSummary = analysis_->BoutAnalysisCount() >= 2;
    input.indices = {BoutText(WdecEdit), BoutText(PPdecEdit), BoutText(FIwEdit), BoutText(FIppEdit)};
    input.displayTestWeight = displayTestWeight_;
    input.printedAt = Format::Date(DateTime::Now()) + ' ' + Format::Time(DateTime::Now());
    input.logoPng = ZorqReportLogoPng();
    // Before the first showing the test graphs are still empty, as showEvent is what normally
    // draws them. The summary chart needs no such step: ShowTest has filled it in the constructor.
    if (!shown_) DrawTestGraphs();
    input.charts[zorq_report::kSummaryChart] = WriteChartToReport(*SummaryChart);
    // The graphs go into the report with the bout selection and the visible curves of the moment,
    // so the user's choice on the graph page also decides what is printed.
    input.charts[zorq_report::kTimePPChart] = WriteChartToReport(*TimePPChart);
    input.charts[zorq_report::kFullPowerChart] = WriteChartToReport(*FullPowerChart);
    input.charts[zorq_report::kFullRpmChart] = WriteChartToReport(*FullRpmChart);
    return zorq_report::Build(input);
}

// ---- life cycle ----

void TTesvalZorqBoutAnalysisForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The column widths were measured with the old font and would cut off or waste space with
        // the new one.
        ResultStringGrid->resizeColumnsToContents();
        grid_cells::FitHeaderWidths(*ResultStringGrid);
    }
}

void TTesvalZorqBoutAnalysisForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window gets a show event each time it reappears. Only the first may choose the tab and
    // draw, or the user's place would be lost.
    if (shown_) return;
    // Set before the drawing, so from here on the graph selection redraws by itself and
    // BuildReport uses the charts as they are.
    shown_ = true;
    RunGuarded([this] {
        // With a single bout there is nothing to summarise. The graph page is made current first
        // and the Summary tab hidden after it, so the tab widget never has to pick a replacement
        // page.
        if (analysis_->BoutAnalysisCount() == 1) {
            PageControl->setCurrentWidget(TestGraphTabSheet);
            PageControl->setTabVisible(PageControl->indexOf(SummaryTabSheet), false);
        }
        DrawTestGraphs();
    });
}

// Gives nullptr when the test cannot be copied from the data manager. Otherwise the window is
// returned without being shown, which is left to the caller. It deletes itself when closed, so the
// pointer must not be used after that.
QWidget* OpenZorqBoutAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                              CIxoBDataManager& data) {
    auto stored = CopyStoredZorqTest(data, ids.personId, ids.testId);
    if (!stored) return nullptr;
    return new TTesvalZorqBoutAnalysisForm(std::move(stored), metricUnits, mainWindow,
                                           mainWindow ? mainWindow->Window() : nullptr, data);
}
