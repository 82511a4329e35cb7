/*
 * Shows one stored Wingate test in three tabs: power and rpm curves, the indices with the 5-second
 * table, and the person's and test's details. The constructor builds the widgets, translates them
 * and then fills them from stored_ and analysis_, so later steps overwrite the design texts of
 * earlier ones. Two thin frames laid over the power chart mark a stretch of time. limitLines_
 * keeps their state, and the form converts between seconds and pixels for it and moves the frames.
 * The Set Limits button hands that stretch to analysis_, which the indices, the report and the
 * export then read.
 */
#include "anaerobic/analysis/ui/TesvalZorqWingateAnalysisForm.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <exception>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ui/ZorqDataGrid.h"
#include "anaerobic/analysis/ui/ZorqGeneralPage.h"
#include "anaerobic/export/TestDataExporter.h"
#include "anaerobic/export/WingateReport.h"
#include "anaerobic/export/ui/QtExportDestination.h"
#include "base/FileNameText.h"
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

namespace {

// In viewport pixels, so a line stays equally thin however far the chart is zoomed.
constexpr int kLimitLineWidth = 2;
const QColor kLimitLineColour(0x00, 0x00, 0x80);

// fromStdString reads the bytes as UTF-8, so the text and names passed in have to be UTF-8 for
// accented letters to come out right.
QString WingateQ(const std::string& text) { return QString::fromStdString(text); }

// A value field that opens with its design text.
QLineEdit* WingateValue(const char* name, const char* designText = "") {
    // The design text is what the user sees if filling the window stops early, because ShowAll may
    // throw before this field is reached.
    QLineEdit* edit = ReadOnlyEdit(name, nullptr);
    edit->setText(designText);
    return edit;
}

// Created without a parent; the layout that takes the label later gives it one. The object name
// matters, since TranslateTexts and ShowCaptionAndUnits find labels by it.
QLabel* WingateLabel(const char* name, const char* text) { return NamedLabel(name, text, nullptr); }

QChartView* WingateChartView(const char* name, const char* bottomTitle, const char* leftTitle) {
    return chart_kit::MakeChartView(chart_kit::MakeValueChart(name, bottomTitle, leftTitle), nullptr, name,
                                    {400, 260});
}

// An empty range leaves the axis as it is, so a curve without points does not force a meaningless
// scale on its chart.
void WingateSetRange(QValueAxis* axis, const std::optional<ChartRange>& range) {
    if (range) chart_kit::SetRange(*axis, *range);
}

// The line is a child of the chart's viewport, not an item in the chart, so its geometry is in
// viewport pixels and has to be set again whenever the plot moves or rescales. It starts hidden
// because its place is unknown until a curve has been drawn.
QFrame* WingateLimitLine(const char* name, QWidget* viewport) {
    auto* line = new QFrame(viewport);
    line->setObjectName(name);
    // A plain QFrame without a frame style paints nothing of its own. Filling the background with
    // the palette's Window colour is what makes the line visible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kLimitLineColour);
    line->setPalette(palette);
    line->setCursor(Qt::PointingHandCursor);
    line->setToolTip("Drag to set limits");
    line->hide();
    return line;
}

}  // namespace

// The two callbacks given to limitLines_ use FullPowerChart and PowerAvgSeries, which do not exist
// until BuildGraphPage has run, so nothing may ask limitLines_ for a pixel or a time before that.
// The stored test is moved into the base class and is reached through stored_ from then on.
TTesvalZorqWingateAnalysisForm::TTesvalZorqWingateAnalysisForm(std::unique_ptr<ZorqStoredTest> stored,
                                                               bool metricUnits, MainWindowAccess* mainWindow,
                                                               QWidget* owner)
    : StoredZorqWindow("TesvalZorqWingateAnalysisForm", std::move(stored), metricUnits, mainWindow, owner),
      limitLines_([this](double t) { return PowerChartPixel(t); },
                  [this](int px) { return PowerChartTime(px); }) {
    PageControl = Named(new QTabWidget, "PageControl");
    BuildGraphPage();
    BuildAnalysisPage();
    BuildGeneralInfoPage();
    (new QVBoxLayout(this))->addWidget(PageControl);

    // Translation needs the pages already inside this window, because findChild searches its child
    // widgets. It also has to come before ShowAll, which replaces some translated texts with pound
    // or watt versions and would otherwise be undone.
    TranslateTexts();
    try {
        ShowAll();
    } catch (const std::exception& error) {
        // The window still opens: what was filled stays, the rest keeps its design texts.
        UserPrompts::Instance().ShowMessage(error.what());
    }
    // Runs after a failed ShowAll too. With no curve drawn averageTimes_ is empty, and
    // ShowLimitLines then tells limitLines_ that there is nothing to mark.
    PageControl->setCurrentWidget(TestGraphTabSheet);
    ShowLimitLines();
}

TTesvalZorqWingateAnalysisForm::~TTesvalZorqWingateAnalysisForm() = default;

// ---- building ----

void TTesvalZorqWingateAnalysisForm::BuildGraphPage() {
    // Builds the curves, the limit lines and their buttons, and connects the signals that keep the
    // lines on the curve. The axis titles and series names given here are replaced in
    // TranslateTexts.
    TestGraphTabSheet = NamedPage("TestGraphTabSheet", nullptr);
    PageControl->addTab(TestGraphTabSheet, "Test Graphs");

    FullPowerChart = WingateChartView("FullPowerChart", "Time (s)", "Power [W/kg]");
    PowerSeries = chart_kit::MakeLineSeries("PowerSeries", QColor(128, 128, 128), Qt::SolidLine, 1);
    PowerSeries->setName("Power");
    PowerAvgSeries = chart_kit::MakeLineSeries("PowerAvgSeries", QColor(255, 0, 0), Qt::SolidLine, 1);
    PowerAvgSeries->setName("Power (average)");
    // A light marker is an image painted at each point of the series, so the averages show as
    // 5-pixel red squares along the red line.
    QImage mark(5, 5, QImage::Format_ARGB32);
    mark.fill(QColor(255, 0, 0));
    PowerAvgSeries->setLightMarker(mark);
    PowerAvgSeries->setMarkerSize(5);
    chart_kit::AddSeries(*FullPowerChart, PowerSeries);
    chart_kit::AddSeries(*FullPowerChart, PowerAvgSeries);
    FullPowerChart->chart()->legend()->setAlignment(Qt::AlignBottom);
    StartLine = WingateLimitLine("StartLine", FullPowerChart->viewport());
    EndLine = WingateLimitLine("EndLine", FullPowerChart->viewport());
    // The filter on the lines turns mouse events into drags, while the one on the viewport waits
    // for resizes. Both arrive in eventFilter, which tells them apart by the watched object.
    for (QFrame* line : {StartLine, EndLine}) line->installEventFilter(this);
    FullPowerChart->viewport()->installEventFilter(this);

    FullRpmChart = WingateChartView("FullRpmChart", "Time [s]", "Rpm");
    RpmSeries = chart_kit::MakeLineSeries("RpmSeries", QColor(0, 128, 0), Qt::SolidLine, 2);
    RpmSeries->setName("Rpm");
    chart_kit::AddSeries(*FullRpmChart, RpmSeries);
    FullRpmChart->chart()->legend()->hide();
    for (QChartView* view : {FullPowerChart, FullRpmChart}) axis_ticks::KeepLabelsReadable(view->chart());

    DragLabel = WingateLabel("DragLabel", "Drag lines to select the data to be analysed (default: 1 - end)");
    LimitsBitBtn = NamedButton("LimitsBitBtn", "Set Limits", nullptr);
    DefaultBitBtn = NamedButton("DefaultBitBtn", "Default", nullptr);
    GraphCheckBox = Named(new QCheckBox("Show raw data"), "GraphCheckBox");

    PowerTabSheet = NamedPage("PowerTabSheet", nullptr);
    auto* controls = new QHBoxLayout;
    controls->addWidget(DragLabel, 1);
    controls->addWidget(LimitsBitBtn);
    controls->addWidget(DefaultBitBtn);
    controls->addWidget(GraphCheckBox);
    auto* powerLayout = new QVBoxLayout(PowerTabSheet);
    powerLayout->addLayout(controls);
    powerLayout->addWidget(FullPowerChart, 1);
    RpmTabSheet = NamedPage("RpmTabSheet", nullptr);
    (new QVBoxLayout(RpmTabSheet))->addWidget(FullRpmChart);
    // The page is created empty and its tab is hidden below, so it takes an index in the tab
    // widget without being offered to the user.
    HeartRateTabSheet = NamedPage("HeartRateTabSheet", nullptr);

    TestGraphsInnerPageControl = Named(new QTabWidget, "TestGraphsInnerPageControl");
    TestGraphsInnerPageControl->addTab(PowerTabSheet, "Power");
    TestGraphsInnerPageControl->addTab(RpmTabSheet, "Rpm");
    TestGraphsInnerPageControl->addTab(HeartRateTabSheet, "Heart Rate");
    // Index 2 is the heart rate tab because it is added third; adding a tab before it would hide
    // the wrong one.
    TestGraphsInnerPageControl->setTabVisible(2, false);
    (new QVBoxLayout(TestGraphTabSheet))->addWidget(TestGraphsInnerPageControl);

    // Every change of the shown range or of the plot's size moves the lines;
    // only a zoom and its reset change the buttons.
    connect(FullPowerChart->chart(), &QChart::plotAreaChanged, this,
            Guarded([this](const QRectF&) { ShowLimitLines(); }));
    // Needed beside plotAreaChanged, because a zoom can change the time range while the plot keeps
    // its size, and the lines would then stand at the wrong times.
    connect(chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal), &QValueAxis::rangeChanged, this,
            Guarded([this](qreal, qreal) { ShowLimitLines(); }));
    // ChartCursors is one shared object that reports zooms by view, so the handler ignores views
    // other than the power chart. Without a curve there is no first or last time to pass on, hence
    // the HasCurve test.
    connect(&ChartCursors::Instance(), &ChartCursors::RectangleZoomed, this,
            Guarded([this](QChartView* view) {
                if (view != FullPowerChart || !limitLines_.HasCurve()) return;
                const QValueAxis* time = chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal);
                // Hands over the curve's own extent together with the range now visible, so the
                // lines' state can be matched to the zoomed part. The call changes just that
                // state; PlaceLimitLines afterwards brings the frames and buttons into line with
                // it.
                limitLines_.Zoomed(limitLines_.FirstX(), limitLines_.LastX(), time->min(), time->max());
                PlaceLimitLines();
            }));
    connect(&ChartCursors::Instance(), &ChartCursors::ZoomReset, this, Guarded([this](QChartView* view) {
        if (view != FullPowerChart || !limitLines_.HasCurve()) return;
        const QValueAxis* time = chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal);
        // The same arguments as for a zoom, but read after the reset, so the time axis already
        // gives the restored range.
        limitLines_.ZoomReset(limitLines_.FirstX(), limitLines_.LastX(), time->min(), time->max());
        PlaceLimitLines();
    }));
    // Guarded wraps these slots like the others here; both buttons end in analysis_->SetLimits
    // followed by ShowIndices.
    connect(LimitsBitBtn, &QPushButton::clicked, this, Guarded([this](bool) { LimitsBitBtnClick(); }));
    connect(DefaultBitBtn, &QPushButton::clicked, this, Guarded([this](bool) { DefaultBitBtnClick(); }));
    // The box is not read: each click turns the raw curve on or off.
    connect(GraphCheckBox, &QCheckBox::clicked, this,
            Guarded([this](bool) { PowerSeries->setVisible(!PowerSeries->isVisible()); }));
}

// The value fields open with "0" and keep it if the analysis fails. ShowIndices fills most of
// them, while the three maximum speed fields get their values in ShowCurves, where the fastest
// point is found.
void TTesvalZorqWingateAnalysisForm::BuildAnalysisPage() {
    AnalysisTabSheet = NamedPage("AnalysisTabSheet", nullptr);
    PageControl->addTab(AnalysisTabSheet, "Test Data and Analysis");

    IndicesGroupBox = NamedGroup("IndicesGroupBox", " Indices  ", nullptr);
    PPWEdit = WingateValue("PPWEdit", "0");
    PPWKgEdit = WingateValue("PPWKgEdit", "0");
    MPWEdit = WingateValue("MPWEdit", "0");
    MPWKgEdit = WingateValue("MPWKgEdit", "0");
    APWEdit = WingateValue("APWEdit", "0");
    APWKgEdit = WingateValue("APWKgEdit", "0");
    TimeAtPPEdit = WingateValue("TimeAtPPEdit", "0");
    auto* indices = new QFormLayout(IndicesGroupBox);
    indices->addRow(WingateLabel("PPWLabel", "Peak Power [W]:"), PPWEdit);
    indices->addRow(WingateLabel("PPWKgLabel", "Peak Power [W/kg]:"), PPWKgEdit);
    indices->addRow(WingateLabel("TimeToPeakLabel", "Time at Peak Power [ms]:"), TimeAtPPEdit);
    indices->addRow(WingateLabel("APWLabel", "Average Power [W]:"), APWEdit);
    indices->addRow(WingateLabel("APWKgLabel", "Average Power [W/kg]:"), APWKgEdit);
    indices->addRow(WingateLabel("MPWLabel", "Minimum Power [W]:"), MPWEdit);
    indices->addRow(WingateLabel("MPWKgLabel", "Minimum Power [W/kg]:"), MPWKgEdit);

    GroupBox1 = NamedGroup("GroupBox1", "", nullptr);
    PDWEdit = WingateValue("PDWEdit", "0");
    PDWKgEdit = WingateValue("PDWKgEdit", "0");
    PDWSEdit = WingateValue("PDWSEdit", "0");
    PDWSKgEdit = WingateValue("PDWSKgEdit", "0");
    PDPercEdit = WingateValue("PDPercEdit", "0");
    maxSpeedEdit = WingateValue("maxSpeedEdit", "0");
    powerAtMaxSpeedEdit = WingateValue("powerAtMaxSpeedEdit", "0");
    timeAtMaxSpeedEdit = WingateValue("timeAtMaxSpeedEdit", "0");
    declineEdit = WingateValue("declineEdit", "0");
    // The form layout takes one widget as a row's label, so the two lines of text are stacked in a
    // small container. Margins and spacing are zero to make them read as a single label.
    auto* decline = new QWidget;
    auto* declineLayout = new QVBoxLayout(decline);
    declineLayout->setContentsMargins(0, 0, 0, 0);
    declineLayout->setSpacing(0);
    declineLayout->addWidget(WingateLabel("DeclineInPowerLabel", "Decline in Power [W]"));
    declineLayout->addWidget(WingateLabel("DeclineExplanationLabel", "(peak power to final power):"));
    auto* drops = new QFormLayout(GroupBox1);
    drops->addRow(WingateLabel("PDWLabel", "Power Drop [W]:"), PDWEdit);
    drops->addRow(WingateLabel("PDWKgLabel", "Power Drop [W/kg]:"), PDWKgEdit);
    drops->addRow(WingateLabel("PDWSLabel", "Power Drop [W/s]:"), PDWSEdit);
    drops->addRow(WingateLabel("PDWSKgLabel", "Power Drop [W/s/kg]:"), PDWSKgEdit);
    drops->addRow(WingateLabel("PDPercLabel", "Power Drop [%]:"), PDPercEdit);
    drops->addRow(WingateLabel("MaxSpeedLabel", "Max Speed [rpm]:"), maxSpeedEdit);
    drops->addRow(WingateLabel("PowerAtMaxSpeedLabel", "Power at Max Speed [W]:"), powerAtMaxSpeedEdit);
    drops->addRow(WingateLabel("TimeAtMaxSpeedLabel", "Time at Max Speed [ms]:"), timeAtMaxSpeedEdit);
    drops->addRow(decline, declineEdit);

    ResultsGroupBox = NamedGroup("ResultsGroupBox", "Test Results  ", nullptr);
    DataPer5SecStringGrid = new ZorqDataGrid;
    (new QVBoxLayout(ResultsGroupBox))->addWidget(DataPer5SecStringGrid);

    TestParamsGroupBox = NamedGroup("TestParamsGroupBox", "Test Parameters  ", nullptr);
    TestDurationEdit = WingateValue("TestDurationEdit");
    BrakeWeightEdit = WingateValue("BrakeWeightEdit");
    auto* params = new QFormLayout(TestParamsGroupBox);
    params->addRow(WingateLabel("TestDurationLabel", "Test Duration [s]:"), TestDurationEdit);
    params->addRow(WingateLabel("BrakeWeightLabel", "Brake Weight [kg]:"), BrakeWeightEdit);

    auto* upper = new QHBoxLayout;
    upper->addWidget(IndicesGroupBox, 1);
    upper->addWidget(GroupBox1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(TestParamsGroupBox);
    side->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(ResultsGroupBox, 1);
    lower->addLayout(side, 1);
    auto* layout = new QVBoxLayout(AnalysisTabSheet);
    layout->addLayout(upper);
    layout->addLayout(lower, 1);
}

void TTesvalZorqWingateAnalysisForm::BuildGeneralInfoPage() {
    // The page is built with the default names, and TranslateTexts looks its labels up by names
    // such as FirstNameLabel, so the two have to agree.
    general_ = new ZorqGeneralPage(ZorqGeneralNames{});
    GeneralInfoTabSheet = general_;
    PageControl->addTab(general_, "General Information");
    // Copies the page's ZorqGeneralFields part into the form's own. The fields are pointers to the
    // page's widgets, so form members such as FirstNameEdit, read in ExportData, refer to the very
    // widgets on the page. It has to happen after the page is built.
    static_cast<ZorqGeneralFields&>(*this) = *general_;
}

// ---- texts ----

void TTesvalZorqWingateAnalysisForm::TranslateTexts() {
    // These are object names set while building, and they also serve as keys for the texts. A
    // renamed widget must be renamed here as well, or it is no longer found and keeps its design
    // text.
    static const char* const kNamed[] = {"TestGraphTabSheet",
                                         "PowerTabSheet",
                                         "RpmTabSheet",
                                         "DragLabel",
                                         "LimitsBitBtn",
                                         "DefaultBitBtn",
                                         "GraphCheckBox",
                                         "AnalysisTabSheet",
                                         "TestParamsGroupBox",
                                         "TestDurationLabel",
                                         "BrakeWeightLabel",
                                         "IndicesGroupBox",
                                         "PPWLabel",
                                         "PPWKgLabel",
                                         "TimeToPeakLabel",
                                         "APWLabel",
                                         "APWKgLabel",
                                         "MPWLabel",
                                         "MPWKgLabel",
                                         "PDWLabel",
                                         "PDWKgLabel",
                                         "PDWSLabel",
                                         "PDWSKgLabel",
                                         "PDPercLabel",
                                         "MaxSpeedLabel",
                                         "PowerAtMaxSpeedLabel",
                                         "TimeAtMaxSpeedLabel",
                                         "ResultsGroupBox",
                                         "GeneralInfoTabSheet",
                                         "PersonInfoGroupBox",
                                         "FirstNameLabel",
                                         "LastNameLabel",
                                         "GroupNameLabel",
                                         "DoBGroupBox",
                                         "DayLabel",
                                         "MonthLabel",
                                         "YearLabel",
                                         "SexRadioGroup",
                                         "HeightLabel",
                                         "WeightLabel",
                                         "TestInfoGroupBox",
                                         "TestDateTimeLabel",
                                         "SupervisorLabel",
                                         "WeightInTestLabel",
                                         "AddInfoGroupBox",
                                         "DeclineInPowerLabel",
                                         "DeclineExplanationLabel"};
    for (const char* name : kNamed)
        TranslateControl("TesvalZorqWingateAnalysisForm", findChild<QWidget*>(name));
    const TextCtrl& t = TextCtrl::Instance();
    // The two choices of the radio group have texts of their own, which the general page sets,
    // apart from the group's title in the list above.
    general_->SetSexTexts(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "SexRadioGroup0")),
                          WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "SexRadioGroup1")));
    chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical)
        ->setTitleText(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_FullRpmChartLeftTitle")));
    // Both charts have time along the bottom, so they share one text.
    chart_kit::ValueAxis(*FullRpmChart, Qt::Horizontal)
        ->setTitleText(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_FullPowerChartBottomTitle")));
    // This is the title for metric units with a known test weight. ShowCaptionAndUnits overwrites
    // it when either of those does not hold.
    chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical)
        ->setTitleText(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_FullPowerChartLeftTitle")));
    chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal)
        ->setTitleText(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_FullPowerChartBottomTitle")));
    PowerSeries->setName(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_Power")));
    PowerAvgSeries->setName(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_PowerAvg")));
}

// ---- showing the test ----

void TTesvalZorqWingateAnalysisForm::ShowAll() {
    // The raw curve starts hidden to match the unticked box. The box's handler merely flips the
    // visibility, so a different start would leave the tick and the curve opposed.
    PowerSeries->setVisible(false);
    const CIxoTesvalZorqTest& test = stored_->Test;
    // Comes first because the weights are used by the steps below: the axis title, the person's
    // and test's weight, the indices, the table and the curves.
    weights_ = wingate_display::DisplayWeights(stored_->Person.Weight, test.PersonWeight, metricUnits_);
    ShowCaptionAndUnits();
    ShowPerson();
    ShowTestInfo();
    // An analysis that did not succeed stops here, before the table and the curves.
    ShowIndices();
    ShowFiveSecondTable();
    ShowCurves();
}

void TTesvalZorqWingateAnalysisForm::ShowCaptionAndUnits() {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string personName = stored_->Person.FirstName + ' ' + stored_->Person.LastName;
    // Sets the title afresh with the person's name; ShowTestInfo appends the test's time to it and
    // therefore has to run later.
    setWindowTitle(WingateQ(FormatText(t.GetText("TesvalZorqWingateAnalysisForm", "Caption"), {personName})));
    // The translated labels already speak of kilograms, so metric units need no change. For pounds
    // the weight labels and the per-weight labels are replaced; labels in plain watts stay.
    if (!metricUnits_) {
        const struct {
            const char* label;
            std::string text;
        } pounds[] = {
            {"WeightLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_WeightLBs")},
            {"WeightInTestLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_WeightInTestLBs")},
            {"BrakeWeightLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_BrakeWeightLBs")},
            {"PPWKgLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_PeakPowerLBs")},
            {"APWKgLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_AvgPowerLBs")},
            {"MPWKgLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_MinPowerLBs")},
            {"PDWKgLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_PowerDropLBs")},
            {"PDWSKgLabel", t.GetText("TesvalZorqWingateAnalysisForm", "_PowerDropSLBs")},
        };
        // Each name in the table has to belong to a QLabel inside this window, because the result
        // of findChild is used at once.
        for (const auto& p : pounds) findChild<QLabel*>(p.label)->setText(WingateQ(p.text));
        chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical)
            ->setTitleText(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_PowerLBs")));
    }
    // Placed after the pounds title on purpose, so that it wins: with pounds chosen and the test
    // weight unknown, the axis first gets the per-pound title and then the one in plain watts.
    if (!weights_.testKnown)
        chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical)
            ->setTitleText(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_PowerW")));
    DataPer5SecStringGrid->SetHeaders(WingateQ(t.GetText("TesvalZorqWingateAnalysisForm", "_Time")),
                                      metricUnits_, "RPM");
}

void TTesvalZorqWingateAnalysisForm::ShowPerson() {
    // Shows the weight from the person's profile; the weight at the time of the test appears
    // separately through ShowTestInfo. The two can differ.
    general_->ShowPerson(stored_->Person, stored_->GroupName, Format::PrecisionNumber(weights_.profile, 4, 0),
                         metricUnits_);
}

void TTesvalZorqWingateAnalysisForm::ShowTestInfo() {
    const CIxoTesvalZorqTest& test = stored_->Test;
    const std::string created = Format::DateTimeUnlessMidnight(test.Created);
    // Appends to the existing title, so calling this method again without ShowCaptionAndUnits
    // before it would add the time twice.
    setWindowTitle(windowTitle() + ' ' + WingateQ(created));
    TestDurationEdit->setText(QString::number(test.TestDuration));
    BrakeWeightEdit->setText(WingateQ(
        Format::PrecisionNumber(wingate_display::DisplayBrakeWeight(test.BrakeWeight, metricUnits_), 4, 1)));
    general_->ShowTest(created, test.Supervisor, wingate_display::TestWeightText(weights_, 6),
                       test.AdditionalInfo);
}

void TTesvalZorqWingateAnalysisForm::ShowIndices() {
    // Reads the indices anew from analysis_ each time, which is why the two limit buttons can call
    // this method right after SetLimits to refresh the page.
    const wingate_display::IndexTexts texts =
        wingate_display::FormatIndices(wingate_display::ReadIndices(*analysis_), weights_);
    // The pairs hold pointers into texts, so they are usable just as long as texts lives, here to
    // the end of the method. The maximum speed fields are missing because they come from the whole
    // curve in ShowCurves and do not follow the limits.
    const std::pair<QLineEdit*, const std::string*> edits[] = {
        {PPWEdit, &texts.peak},           {PPWKgEdit, &texts.peakPerKg},
        {APWEdit, &texts.mean},           {APWKgEdit, &texts.meanPerKg},
        {MPWEdit, &texts.minimum},        {MPWKgEdit, &texts.minimumPerKg},
        {PDWEdit, &texts.drop},           {PDWKgEdit, &texts.dropPerKg},
        {PDWSEdit, &texts.dropRate},      {PDWSKgEdit, &texts.dropRatePerKg},
        {PDPercEdit, &texts.dropPercent}, {TimeAtPPEdit, &texts.timeAtPeakMs},
        {declineEdit, &texts.decline}};
    for (const auto& [edit, text] : edits) edit->setText(WingateQ(*text));
    const TextCtrl& t = TextCtrl::Instance();
    // Without a stretch the plain title is put back, so a title naming an earlier stretch does not
    // remain.
    const std::optional<ZorqStretch> stretch = analysis_->GetStretch();
    IndicesGroupBox->setTitle(WingateQ(
        stretch ? wingate_display::StretchText(
                      t.GetText("TesvalZorqWingateAnalysisForm", "_IndicesOfStretch"), *stretch)
                : t.GetText("TesvalZorqWingateAnalysisForm", "IndicesGroupBox")));
}

void TTesvalZorqWingateAnalysisForm::ShowFiveSecondTable() {
    // The order time, power, power per weight, cadence is fixed by the grid's columns; BuildReport
    // reads the cells back by the same four positions.
    std::vector<std::array<std::string, 4>> rows;
    for (const auto& row : wingate_display::FiveSecondRows(analysis_->GetFiveSecondTable(), weights_))
        rows.push_back({row.time, row.power, row.powerPerKg, row.cadence});
    DataPer5SecStringGrid->ShowRows(rows);
}

void TTesvalZorqWingateAnalysisForm::ShowCurves() {
    using wingate_display::Curve;
    // Fills three point lists in one pass over the analysis, then sets the axes and finally the
    // series. The references avoid copying the pulse and average data.
    const std::vector<SeriesPoint>& pulses = analysis_->GetPulseSeries();
    const std::vector<SeriesPoint>& averages = analysis_->GetAverageSeries();
    // Straight into the charts' lists, sized once: a long bout's curves are
    // millions of bytes.
    QList<QPointF> lists[3];  // by Curve
    // One write position for each list, indexed by Curve like the lists themselves. The callback
    // stores through it without checking bounds, so DrawCurves may not deliver more points for a
    // curve than the list was sized for.
    QPointF* next[3];
    for (Curve curve : {Curve::Power, Curve::Cadence, Curve::PowerAverage}) {
        const int c = static_cast<int>(curve);
        // The averages get room for the largest possible count, as some may be left out; the list
        // is shortened after drawing.
        lists[c].resize(
            static_cast<qsizetype>(curve == Curve::PowerAverage ? averages.size() : pulses.size()));
        // Taken after the resize, because resizing can move the data and would leave the pointer
        // dangling.
        next[c] = lists[c].data();
    }
    // Cleared first, so that a test without drawn averages leaves no extent and ShowLimitLines
    // sees that there is no curve.
    averageTimes_.reset();
    const wingate_display::Curves curves =
        wingate_display::DrawCurves(pulses, averages, weights_.test, [&](Curve curve, const ChartPoint& p) {
            *next[static_cast<int>(curve)]++ = {p.x, p.y};
            // The limit lines follow every change of the chart: they need the
            // average curve's extent, not its points again.
            if (curve == Curve::PowerAverage)
                averageTimes_ =
                    averageTimes_ ? wingate_display::Widened(*averageTimes_, p.x) : ChartRange{p.x, p.x};
        });
    // Averages below 0 are not drawn.
    const int averageCurve = static_cast<int>(Curve::PowerAverage);
    // The distance from the start of the list to the write position is the number of points
    // stored. With 30 averages of which 2 were skipped it is 28, and the last 2 unused entries are
    // cut off; left in, they would be drawn as points at 0, 0.
    lists[averageCurve].resize(next[averageCurve] - lists[averageCurve].data());
    // The fastest point comes from the drawing pass over the whole test, so these three fields
    // stay the same when limits are set.
    const wingate_display::FastestTexts fastest = wingate_display::FormatFastest(curves.fastest);
    maxSpeedEdit->setText(WingateQ(fastest.cadence));
    timeAtMaxSpeedEdit->setText(WingateQ(fastest.timeMs));
    powerAtMaxSpeedEdit->setText(WingateQ(fastest.power));
    // The axes first: a long series is cut to its plot's pixel columns over
    // the time axis's range, and would be cut again for each range that follows.
    WingateSetRange(chart_kit::ValueAxis(*FullPowerChart, Qt::Vertical), curves.powerValue);
    WingateSetRange(chart_kit::ValueAxis(*FullRpmChart, Qt::Horizontal), curves.cadenceTime);
    WingateSetRange(chart_kit::ValueAxis(*FullRpmChart, Qt::Vertical), curves.cadenceValue);
    // A change of this range calls ShowLimitLines at once, before the series has its points. That
    // works because the lines are placed from averageTimes_ and the axis range, both of which are
    // already set.
    WingateSetRange(chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal), curves.powerTime);
    // The lists are moved, not copied, since they can be very large; they must not be used after
    // this.
    chart_kit::SetLongSeries(*PowerSeries, std::move(lists[static_cast<int>(Curve::Power)]));
    chart_kit::SetLongSeries(*PowerAvgSeries, std::move(lists[static_cast<int>(Curve::PowerAverage)]));
    chart_kit::SetLongSeries(*RpmSeries, std::move(lists[static_cast<int>(Curve::Cadence)]));
}

// ---- limit lines ----

int TTesvalZorqWingateAnalysisForm::PowerChartPixel(double seconds) const {
    // Goes from a time to chart coordinates, then to the scene and then to the viewport, where the
    // line frames live. The value 0 for the power is arbitrary, as just x is returned. The series
    // is passed to say which axes to map by.
    QChart* chart = FullPowerChart->chart();
    const QPointF inChart = chart->mapToPosition(QPointF(seconds, 0), PowerAvgSeries);
    return FullPowerChart->mapFromScene(chart->mapToScene(inChart)).x();
}

double TTesvalZorqWingateAnalysisForm::PowerChartTime(int pixel) const {
    // The reverse way of PowerChartPixel, from viewport to scene to chart to value. Pixels are
    // whole numbers, so a dragged limit moves in steps: where 30 s span 600 pixels, one pixel is
    // 0.05 s.
    QChart* chart = FullPowerChart->chart();
    const QPointF inChart = chart->mapFromScene(FullPowerChart->mapToScene(QPoint(pixel, 0)));
    return chart->mapToValue(inChart, PowerAvgSeries).x();
}

void TTesvalZorqWingateAnalysisForm::ShowLimitLines() {
    // Gives limitLines_ the averages' extent and the visible time range separately, because a zoom
    // can leave part of the curve outside the plot. The frames are placed in both cases, so lines
    // and buttons also follow when there is no curve.
    if (!averageTimes_) {
        limitLines_.NoCurve();
    } else {
        const QValueAxis* time = chart_kit::ValueAxis(*FullPowerChart, Qt::Horizontal);
        limitLines_.Place(averageTimes_->min, averageTimes_->max, time->min(), time->max());
    }
    PlaceLimitLines();
}

void TTesvalZorqWingateAnalysisForm::PlaceLimitLines() {
    // Carries the state of limitLines_ over to the two frames and the two buttons without changing
    // it. It has to be called after each change of that state, or the window shows the old one.
    const QChart* chart = FullPowerChart->chart();
    // Mapping a rectangle through the view yields a polygon, so its bounding rectangle is taken.
    // The lines then cover exactly the plot's height and leave the titles and legend free.
    const QRect plot = FullPowerChart->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
    StartLine->setGeometry(limitLines_.StartPixel(), plot.top(), kLimitLineWidth, plot.height());
    EndLine->setGeometry(limitLines_.EndPixel(), plot.top(), kLimitLineWidth, plot.height());
    StartLine->setVisible(limitLines_.StartVisible());
    EndLine->setVisible(limitLines_.EndVisible());
    // Raised in this order, the end line lies on top where both stand at the same pixel and is the
    // one the mouse picks up.
    for (QFrame* line : {StartLine, EndLine}) line->raise();
    LimitsBitBtn->setEnabled(limitLines_.LimitsEnabled());
    DefaultBitBtn->setEnabled(limitLines_.DefaultEnabled());
}

bool TTesvalZorqWingateAnalysisForm::eventFilter(QObject* watched, QEvent* event) {
    // Queued, so the lines are placed once the resize has been dealt with and the mapping to
    // pixels is valid again.
    if (watched == FullPowerChart->viewport() && event->type() == QEvent::Resize) {
        // The view centres its scene on the new size only after the chart has
        // laid out its plot, which moves the curve without a new plot area.
        QMetaObject::invokeMethod(this, Guarded([this] { ShowLimitLines(); }), Qt::QueuedConnection);
        // Reports the event as not handled, so the chart view still gets its own resize.
        return false;
    }
    if (watched != StartLine && watched != EndLine) return QWidget::eventFilter(watched, event);
    auto* line = static_cast<QFrame*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Remembers which line was taken. Qt sends the moves that follow to the widget where
            // the button went down, so the drag goes on even when the mouse leaves the narrow
            // line.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragged_ = line;
            return true;  // a press on a line never reaches the chart's zoom
        case QEvent::MouseMove:
            if (dragged_ == line) {
                // The event's position is relative to the line, which itself moves during the
                // drag. Mapping it to the parent gives the viewport pixel that limitLines_ works
                // in: with the line at 120 and the mouse at 3 inside it, x is 123.
                const int x = line->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint()).x();
                limitLines_.DragOver(
                    line == StartLine ? WingateLimitLines::Line::Start : WingateLimitLines::Line::End, x);
                // Draws the line where limitLines_ has put it, not at the mouse position directly,
                // so the frame and the stored limit cannot drift apart.
                PlaceLimitLines();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (dragged_ == line) {
                // Cleared before the final placing, so later mouse moves over the line no longer
                // count as a drag.
                dragged_ = nullptr;
                limitLines_.EndDrag();
                PlaceLimitLines();
            }
            return true;
        // Swallowed like a press, so a double click on a line does not reach the chart underneath
        // either.
        case QEvent::MouseButtonDblClick: return true;
        default: return QWidget::eventFilter(watched, event);
    }
}

void TTesvalZorqWingateAnalysisForm::LimitsBitBtnClick() {
    // The indices, the report and the export follow the stretch; the curves and the 5-s table stay whole.
    analysis_->SetLimits(limitLines_.StartLimit(), limitLines_.EndLimit());
    // The drag alone leaves the figures unchanged; they are computed for the new stretch from here
    // on. The lines already stand at these limits and need no new placing.
    ShowIndices();
}

void TTesvalZorqWingateAnalysisForm::DefaultBitBtnClick() {
    // Has to come before SetLimits, because StartLimit and EndLimit read the state that this call
    // resets. In the other order the analysis would keep the dragged stretch.
    limitLines_.Default();
    analysis_->SetLimits(limitLines_.StartLimit(), limitLines_.EndLimit());
    ShowIndices();
    // The reset moved the limits in limitLines_, but the frames and buttons do not change until
    // they are placed again.
    PlaceLimitLines();
}

// ---- print and export ----

bool TTesvalZorqWingateAnalysisForm::ExportData() {
    const TextCtrl& t = TextCtrl::Instance();
    // The person's name is typed text and may hold characters a file name cannot, so that part
    // passes through FileNameSafe. The time is added afterwards in a pattern without colons:
    // 14:30:05 becomes 14_30_05.
    const std::string name =
        FileNameSafe(t.GetText("TesvalZorqWingateAnalysisForm", "_Anaerobic") + " - " +
                     FirstNameEdit->text().toStdString() + " " + LastNameEdit->text().toStdString()) +
        " - " + Format::DateTimeWith(stored_->Test.Created, "dd_MM_yyyy HH_mm_ss");
    TestDataExporter exporter(analysis_.get(), metricUnits_);
    QtExportDestination destination(this);
    // The destination is a local object with this window as its argument, and the export uses it
    // during this call. Exported is read afterwards to tell the caller the outcome.
    exporter.Export(destination, name, true, true);
    return exporter.Exported;
}

report::Report TTesvalZorqWingateAnalysisForm::BuildReport() {
    // The input borrows the analysis, the test and the person by pointer, so it must not outlive
    // this form; here it is used up by Build before the method returns.
    wingate_report::Input input;
    input.analysis = analysis_.get();
    input.test = &stored_->Test;
    input.person = &stored_->Person;
    input.metricUnits = metricUnits_;
    input.weights = weights_;
    // The pictures take the size the charts have in the window at this moment, so their pixel size
    // follows the window's.
    input.powerChartPng = chart_kit::ChartPicture(*FullPowerChart, FullPowerChart->size());
    input.rpmChartPng = chart_kit::ChartPicture(*FullRpmChart, FullRpmChart->size());
    const QTableWidget& grid = *DataPer5SecStringGrid;
    // Takes the texts from the grid instead of formatting the analysis again, so the report shows
    // the same figures as the window. A cell without an item stays an empty string, which keeps
    // the other columns in place.
    for (int r = 0; r < grid.rowCount(); ++r) {
        std::array<std::string, 4> row;
        for (int c = 0; c < 4; ++c)
            if (const QTableWidgetItem* item = grid.item(r, c))
                row[static_cast<size_t>(c)] = item->text().toStdString();
        input.rows.push_back(std::move(row));
    }
    return wingate_report::Build(input);
}

// ---- life cycle ----

QWidget* OpenZorqWingateAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data) {
    // Looks the test up by person and test together. A null result is passed on as null before a
    // form is made, so callers have to check what they get.
    auto stored = CopyStoredZorqTest(data, ids.personId, ids.testId);
    if (!stored) return nullptr;
    // The form takes over the copied test. Without a main window it is created with no owner.
    return new TTesvalZorqWingateAnalysisForm(std::move(stored), metricUnits, mainWindow,
                                              mainWindow ? mainWindow->Window() : nullptr);
}
