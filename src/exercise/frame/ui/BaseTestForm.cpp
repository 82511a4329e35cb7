/*
 * Shows a running exercise test: it builds the tool panel, readings, chart and tables, then turns
 * samples into texts and curve points. ShowSample fills the labels and passes the values to
 * AddChartPoints, which extends the curves and scrolls the time axis when they near its end.
 * RollBackDisplay takes curves, grid and Borg panel back to an earlier second. Chart, grid and
 * label code share the time axis, on which one second is two units wide, and nextGridRow_, the row
 * that the next minute's heart rate goes into.
 */
#include "exercise/frame/ui/BaseTestForm.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPen>
#include <QScreen>
#include <QScrollBar>
#include <QValueAxis>
#include <QVBoxLayout>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/ui/AxisTicks.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/ChartKit.h"
#include "base/ui/LongSeries.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/ReadableColours.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ElapsedTimeText.h"
#include "exercise/frame/ui/BorgsIndexForm.h"
#include "exercise/frame/ui/ComingWorkload.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/RunWindowFrame.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"

namespace {

using namespace run_window_parts;

// Has to agree with AddChartPoints, which plots second s at x = 2 * s and so makes a minute 120
// units wide; TimeAxisLabel divides by this constant to get minutes.
constexpr int kUnitsPerMinute = run_window_parts::kPointsPerMinute;

}  // namespace

// The order matters: Build creates the widgets that the later steps use, and the two timer drivers
// come after ClearReadings, so that their callbacks find a complete window with empty curves.
TBaseTestForm::TBaseTestForm(WindowContext& context, Variant variant, CIxoTimer::Clock clock)
    : QDialog(context.owner), mainWindow_(context.mainWindow), person_(context.person), variant_(variant),
      metric_(Settings::Instance().GetSI() == 1) {
    setObjectName("BaseTestForm");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Build();
    TranslateForm();
    // Comes after TranslateForm, which also handles this button and could otherwise put the
    // general text back.
    if (variant_ == Variant::Plain) StartSpeedButton->setText(QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_StartTest")));

    metronome_->SetTargetRpm(50);
    workloadSelector_->SetRange(0, 2100, false, 50, 75, 125);
    // Read after SetRange, so the starting workload is the selector's value under the range just
    // set.
    if (variant_ == Variant::Astrand) workload_ = workloadSelector_->GetValue();
    workloadSelector_->hide();
    workloadSelector_->LockSimpleButtons(false);
    ClearReadings();

    tickBeat_ = std::make_unique<CIxoTimerDriver>(true, [this] { OnTickThread(); }, 500, nullptr, clock);
    pollBeat_ = std::make_unique<CIxoTimerDriver>(true, [this] { OnPollThread(); }, 100, nullptr, clock);

    borgWait_.setInterval(100);
    connect(&borgWait_, &QTimer::timeout, this, [this] { WaitForFinalBorg(); });
    OpenAtNeededSize(*this, {842, 582});
    // The conditions are passed as lambdas, so state_ and unstoredRun_ are looked up at the moment
    // they are needed and not frozen at their values during construction.
    run_window_parts::KeepRunningTestOpen(
        *this, TextCtrl::Instance().GetText("BaseTestForm", "_StopRunningTest"),
        [this] { return state_ == RunState::Running; }, [this] { StopToolButtonClick(); })
        .KeepUnstoredTest([this] { return static_cast<bool>(unstoredRun_); },
                          [this] { return StoreAgain(); });
}

// FormClose runs in the destructor body, while the timer drivers and the child widgets still
// exist; members are destroyed after it, and QObject deletes the children last.
TBaseTestForm::~TBaseTestForm() { FormClose(); }

// The frame calls back for the parts that belong to this window: readings above the chart, the
// chart itself and the tables below. The last list hands over the pointers that the frame fills
// in, which is why LeftPanel can be used only after the call. The Borg panel is made in a lambda
// that both stores it in borgPanel_ and returns it for placing.
void TBaseTestForm::Build() {
    BuildRunWindowFrame(
        *this,
        {.sixWorkloadSteps = false,
         .moreTools = [this](QWidget& toolPanel) { return borgPanel_ = new TBorgsIndexForm(&toolPanel); },
         .rowsAbove = {[this] { return BuildReadings(); }},
         .chart = [this] { return BuildChart(); },
         .rowBelow = [this] { return BuildTables(); }},
        {LeftPanel, metronomWrapper_, metronome_, workloadWrapper_, workloadSelector_, tagWindow_, LinkLossNotice});
    LeftPanel->setFixedWidth(kToolPanelWidth);
    LeftPanel->layout()->setSpacing(1);
}

QWidget* TBaseTestForm::BuildReadings() {
    QHBoxLayout* row = PanelRow(*this, "Panel1");
    QWidget* panel = row->parentWidget();
    HeartRateLabel = ReadingLabel("HeartRateLabel", "0", panel);
    live_heart_rate::ShowNone(*HeartRateLabel);
    SetReadableTextColour(*HeartRateLabel, QColor(200, 0, 0));
    RpmLabel = ReadingLabel("RpmLabel", "0", panel);
    ForceLabel = ReadingLabel("ForceLabel", "0", panel);
    AdjustedWorkloadLabel = ReadingLabel("AdjustedWorkloadLabel", "0", panel);
    TimeLabel = ReadingLabel("TimeLabel", "0", panel);
    row->addWidget(Group("HeartRateGroupBox", "Heart Rate [bpm]", HeartRateLabel, panel));
    row->addWidget(Group("RpmGroupBox", "Speed [rpm]", RpmLabel, panel));
    row->addWidget(Group("ForceGroupBox", "Force [N]", ForceLabel, panel));
    AdjustedPowerGroupBox = Group("AdjustedPowerGroupBox", "Workload [watt]", AdjustedWorkloadLabel, panel);
    row->addWidget(AdjustedPowerGroupBox);

    auto* tools = new QWidget(panel);
    tools->setObjectName("ToolBarPanel");
    auto* buttons = new QGridLayout(tools);
    buttons->setContentsMargins(0, 0, 0, 0);
    StartSpeedButton = NamedButton("StartSpeedButton", "Start", tools);
    StopSpeedButton = NamedButton("StopSpeedButton", "Stop", tools);
    AnalyzeSpeedButton = NamedButton("AnalyzeSpeedButton", "Analyze", tools);
    HelpSpeedButton = NamedButton("HelpSpeedButton", "Help", tools);
    // Start, Stop and Analyze begin disabled and wait for other code to enable them; Help works
    // from the beginning.
    StartSpeedButton->setEnabled(false);
    StopSpeedButton->setEnabled(false);
    AnalyzeSpeedButton->setEnabled(false);
    buttons->addWidget(StartSpeedButton, 0, 0);
    buttons->addWidget(StopSpeedButton, 0, 1);
    buttons->addWidget(AnalyzeSpeedButton, 1, 0);
    buttons->addWidget(HelpSpeedButton, 1, 1);
    row->addWidget(tools);
    TimeGroupBox = Group("TimeGroupBox", "Test Time", TimeLabel, panel);
    row->addWidget(TimeGroupBox);

    connect(StartSpeedButton, &QPushButton::clicked, this, &TBaseTestForm::StartToolButtonClick);
    connect(StopSpeedButton, &QPushButton::clicked, this, &TBaseTestForm::StopToolButtonClick);
    connect(AnalyzeSpeedButton, &QPushButton::clicked, this, &TBaseTestForm::AnalyzeToolButtonClick);
    connect(HelpSpeedButton, &QPushButton::clicked, this, &TBaseTestForm::HelpToolButtonClick);
    return panel;
}

// Heart rate and rpm share the left scale, both workload curves use the right one, and the two
// limit lines run on a hidden top axis of their own. The chart is put into its view last, when its
// axes and series are complete.
QWidget* TBaseTestForm::BuildChart() {
    auto* graph = new QWidget(this);
    graph->setObjectName("GraphPanel");
    auto* box = new QGroupBox("Test Graph", graph);
    box->setObjectName("TestGraphGroupBox");
    (new QVBoxLayout(graph))->addWidget(box);
    graph->layout()->setContentsMargins(3, 0, 3, 0);

    chart_ = RunChart();
    bottomAxis_ = TimeAxis();
    leftAxis_ = chart_kit::MakeFixedValueAxis(230, 20);
    rightAxis_ = chart_kit::MakeFixedValueAxis(1500, 200);
    topAxis_ = new QValueAxis;
    topAxis_->setVisible(false);
    // The axes join the chart before any series does, because Qt attaches a series only to an axis
    // that the chart already holds.
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    chart_->addAxis(rightAxis_, Qt::AlignRight);
    chart_->addAxis(topAxis_, Qt::AlignTop);

    HeartRateSeries = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red);
    RpmSeries = chart_kit::MakeLineSeries("RpmSeries", QColor(0, 128, 0));
    Series1 = chart_kit::MakeLineSeries("Series1", QColor(128, 255, 255), Qt::DotLine);
    Series1->setName("FutureWorkloadSeries");
    WorkloadSeries = chart_kit::MakeLineSeries("WorkloadSeries", QColor(0, 0, 128));
    MaxHRSeries = chart_kit::MakeLineSeries("MaxHRSeries", Qt::red, Qt::SolidLine, 1);
    SeventyFiveMaxHRSeries = chart_kit::MakeLineSeries("SeventyFiveMaxHRSeries", Qt::red, Qt::DashDotLine, 1);
    const auto add = [this](QLineSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
        chart_kit::AddSeries(*chart_, series, x, y);
    };
    add(HeartRateSeries, bottomAxis_, leftAxis_);
    add(RpmSeries, bottomAxis_, leftAxis_);
    add(Series1, bottomAxis_, rightAxis_);
    add(WorkloadSeries, bottomAxis_, rightAxis_);
    add(MaxHRSeries, topAxis_, leftAxis_);
    add(SeventyFiveMaxHRSeries, topAxis_, leftAxis_);
    MaxHRSeries->setPointLabelsColor(Qt::red);
    SeventyFiveMaxHRSeries->setPointLabelsColor(Qt::red);

    TestDataChart = new QChartView(chart_, box);
    TestDataChart->setObjectName("TestDataChart");
    TestDataChart->setRenderHint(QPainter::Antialiasing);
    TestDataChart->setMinimumSize(400, 220);
    chart_kit::KeepLegendWhole(*TestDataChart);
    axis_ticks::KeepLabelsReadable(chart_);
    // Dragging with the mouse selects a stretch of time only; the value scales stay as they are.
    TestDataChart->setRubberBand(QChartView::HorizontalRubberBand);
    (new QVBoxLayout(box))->addWidget(TestDataChart);
    box->layout()->setContentsMargins(4, 4, 4, 4);
    ChartCursors::Instance().AttachToChart(TestDataChart);
    return graph;
}

QWidget* TBaseTestForm::BuildTables() {
    QHBoxLayout* row = PanelRow(*this, "Panel3");
    QWidget* panel = row->parentWidget();

    auto* tableColumn = new QVBoxLayout;
    auto* tableLabel = new QLabel("Heart Rate Progresssion:", panel);
    tableLabel->setObjectName("TableLabel");
    HrProgressStringGrid = new QTableWidget(6, 2, panel);
    HrProgressStringGrid->setObjectName("HrProgressStringGrid");
    HrProgressStringGrid->horizontalHeader()->hide();
    HrProgressStringGrid->verticalHeader()->hide();
    // A row is at least 16 px high and grows with the font: a font height of 20 gives rows of 22
    // and, below, a grid height of 6 * 22 + 4 = 136. The memo beside it copies that height, so
    // both stay level.
    HrProgressStringGrid->verticalHeader()->setDefaultSectionSize(
        std::max(16, HrProgressStringGrid->fontMetrics().height() + 2));
    HrProgressStringGrid->horizontalHeader()->setMinimumSectionSize(64);
    HrProgressStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HrProgressStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HrProgressStringGrid->setFixedHeight(6 * HrProgressStringGrid->verticalHeader()->defaultSectionSize() + 4);
    tableColumn->addWidget(tableLabel);
    tableColumn->addWidget(HrProgressStringGrid);
    row->addLayout(tableColumn);

    auto* memoColumn = new QVBoxLayout;
    auto* memoLabel = new QLabel("Instructions:", panel);
    memoLabel->setObjectName("InstructionLabel");
    InfoMemo = new QPlainTextEdit(panel);
    InfoMemo->setObjectName("InfoMemo");
    InfoMemo->setReadOnly(true);
    InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo never keeps the focus.
    InfoMemo->setFocusProxy(HrProgressStringGrid);
    InfoMemo->setFixedHeight(HrProgressStringGrid->height());
    memoColumn->addWidget(memoLabel);
    memoColumn->addWidget(InfoMemo);
    row->addLayout(memoColumn, 1);
    return panel;
}

// Finds the controls by object name, so a name here must match the one set in the build methods; a
// control that isn't found is skipped without notice. Axis titles are set separately because axes
// aren't widgets.
void TBaseTestForm::TranslateForm() {
    for (const char* name : {"MetronomWrapper", "WorkloadWrapper", "StartSpeedButton", "StopSpeedButton",
                             "AnalyzeSpeedButton", "HelpSpeedButton", "HeartRateGroupBox", "RpmGroupBox",
                             "ForceGroupBox", "AdjustedPowerGroupBox", "InstructionLabel", "TableLabel",
                             "TimeGroupBox", "TestGraphGroupBox"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("BaseTestForm", control);
    leftAxis_->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_LeftAxisTitle")));
    rightAxis_->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_RightAxisTitle")));
    bottomAxis_->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_BottomAxisTitle")));
}

std::string TBaseTestForm::FormatTime(unsigned seconds) { return FormatSeconds(seconds); }

// Labels whole minutes only. At 120 units a minute, 240 gives "2" and 250 gives an empty text.
std::string TBaseTestForm::TimeAxisLabel(int value) {
    return value % kUnitsPerMinute == 0 ? std::to_string(value / kUnitsPerMinute) : "";
}

void TBaseTestForm::AppendSentence(std::string& info, const std::string& text) {
    ::AppendSentence(info, text);
}

double TBaseTestForm::TimeAxisMin() const { return bottomAxis_->min(); }
double TBaseTestForm::TimeAxisMax() const { return bottomAxis_->max(); }

void TBaseTestForm::SetTimeAxisRange(double minimum, double maximum) {
    run_window_parts::SetTimeAxisRange(*bottomAxis_, minimum, maximum, &TimeAxisLabel);
    // The top axis starts at 0 even when the bottom one has scrolled. With the bottom axis at 10
    // to 130 this one covers 0 to 130, so a limit line drawn from 0 to the maximum still spans the
    // full width of the plot.
    topAxis_->setRange(0, maximum);
}

// The text belongs to the whole series, but visibility is set per point, so the series counts as
// labelled once one of its points shows its label. Without such a point the result is empty.
std::string TBaseTestForm::LineLabel(const QLineSeries* series) {
    for (int i = 0; i < series->count(); ++i)
        if (series->pointConfiguration(i).value(QXYSeries::PointConfiguration::LabelVisibility).toBool())
            return series->pointLabelsFormat().toStdString();
    return "";
}

// Takes one sample to the whole display. In modes 0 and 1 the workload box shows the set
// workload_, or with the servo off the measured value: force in mode 1, power in mode 0. Mode 2
// shows tenths, and other modes show workload_ unchanged.
void TBaseTestForm::ShowSample(unsigned rpm, unsigned heartRate, int power, int force, unsigned second, int mode,
                               bool inCooldown, bool servoOff) {
    live_heart_rate::Show(*HeartRateLabel, static_cast<int>(heartRate));
    RpmLabel->setNum(static_cast<int>(rpm));
    QString shown;
    if (mode == 0 || mode == 1) {
        shown = QString::number(servoOff ? (mode == 1 ? force : power) : static_cast<int>(workload_));
    } else if (mode == 2) {
        // A whole number of l/min keeps its ",0", written with the program's separator.
        const FormatSettings& fs = FormatSettings::Process();
        // workload_ counts tenths here: 25 becomes 2.5, while 30 comes out as a bare 3 and gets
        // its separator and zero from the next line.
        std::string text = Format::Float(workload_ * 0.1, fs);
        if (workload_ % 10 == 0) text += std::string(1, fs.DecimalSeparator) + "0";
        shown = QString::fromStdString(text);
    } else {
        shown = QString::number(workload_);
    }
    AdjustedWorkloadLabel->setText(shown);
    ForceLabel->setNum(force);
    ShowElapsedTime(second);
    // The measured value is chosen as for the label above, power in mode 0 and force in mode 1, so
    // that curve and label agree while the servo is off.
    AddChartPoints(second, rpm, heartRate, mode == 0 ? power : force, mode, servoOff);
    metronome_->SetActualRpm(static_cast<int>(rpm));
    // Asks for a Borg rating at each full minute, 60, 120 and so on. Second 0 has to be excluded
    // by itself, since 0 % 60 is 0 as well, and there is no question during cooldown.
    if (second % 60 == 0 && runSettings_.Borg && second != 0 && !inCooldown) borgPanel_->StartPrompt();
}

// Adds one point to the rpm and workload curves for each call. The heart rate curve gets one only
// if CurvePoint returns it, so it can hold fewer points than the others.
void TBaseTestForm::AddChartPoints(unsigned second, unsigned rpm, unsigned heartRate, int measuredWorkload,
                                   int mode, bool servoOff) {
    const double x = 2.0 * second;
    chart_kit::AppendLongSeries(*RpmSeries, {x, static_cast<double>(rpm)});
    if (const auto point = live_heart_rate::CurvePoint(x, static_cast<int>(heartRate)))
        chart_kit::AppendLongSeries(*HeartRateSeries, *point);
    // Follows the same rules as the label in ShowSample: the measured value with the servo off in
    // modes 0 and 1, tenths in mode 2, otherwise workload_ itself.
    double y = workload_;
    if ((mode == 0 || mode == 1) && servoOff) y = measuredWorkload;
    if (mode == 2) y = workload_ * 0.1;
    chart_kit::AppendLongSeries(*WorkloadSeries, {x, y});
    // Compares the number of workload points, not their x, with the axis. If the axis ends at 130,
    // the 121st point moves the end to 131, and from then on each new point moves it by one more,
    // which keeps the margin of ten.
    if (chart_kit::LongSeriesPoints(*WorkloadSeries).size() > TimeAxisMax() - 10) ScrollTimeAxisByOne();
}

// The limit lines end at the axis maximum and place their labels by its span, so they are drawn
// again, after the new range is set.
void TBaseTestForm::ScrollTimeAxisByOne() {
    SetTimeAxisRange(TimeAxisMin() + 1, TimeAxisMax() + 1);
    DrawMaxHrLines();
}

// Point may return nothing for a given level, second and mode; the dotted curve then stays as it
// is.
void TBaseTestForm::AddComingWorkloadPoint(unsigned level, unsigned second, int mode) {
    if (const auto point = ComingWorkload::Point(level, second, mode)) Series1->append(*point);
}

void TBaseTestForm::DrawComingWorkload(const ComingWorkload& drawing) { Series1->replace(drawing.Points()); }

// Also notes the current second as the time of the newest line.
void TBaseTestForm::AddInfoLine(const std::string& text) {
    InfoMemo->appendPlainText(QString::fromStdString(text));
    lastLineSecond_ = secondsCounter_;
}

void TBaseTestForm::ShowElapsedTime(unsigned second) { TimeLabel->setText(QString::fromStdString(FormatTime(second))); }

// Makes new items on every call: setItem hands them to the table, which deletes the items they
// replace. Row 0 is the heading, drawn in button colours and enabled but not selectable, as the
// table's own headers are hidden.
void TBaseTestForm::SetGridRow(int row, const QString& time, const QString& heartRate) {
    auto* timeItem = new QTableWidgetItem(time);
    auto* rateItem = new QTableWidgetItem(heartRate);
    timeItem->setTextAlignment(Qt::AlignCenter);
    rateItem->setTextAlignment(Qt::AlignCenter);
    if (row == 0) {
        timeItem->setBackground(palette().button());
        rateItem->setBackground(palette().button());
        timeItem->setForeground(palette().buttonText());
        rateItem->setForeground(palette().buttonText());
        timeItem->setFlags(Qt::ItemIsEnabled);
        rateItem->setFlags(Qt::ItemIsEnabled);
    } else {
        timeItem->setForeground(HrProgressStringGrid->palette().text());
        rateItem->setForeground(ReadableOn(Qt::red, HrProgressStringGrid->palette().color(QPalette::Base)));
    }
    HrProgressStringGrid->setItem(row, 0, timeItem);
    HrProgressStringGrid->setItem(row, 1, rateItem);
}

void TBaseTestForm::AddHeartRateRow(int second, int heartRate) {
    // The grid starts with six rows, heading included, so a sixth minute needs row 6 and enlarges
    // it by one.
    if (nextGridRow_ >= HrProgressStringGrid->rowCount()) HrProgressStringGrid->setRowCount(nextGridRow_ + 1);
    // A value that arrives one second late is shown at the full ten: 61 becomes 60 and 121 becomes
    // 120, while 60 stays 60.
    const int shownSecond = second % 10 == 1 ? second - 1 : second;
    // A minute whose last 15 seconds read too little heart rate has none (sent as 0).
    SetGridRow(nextGridRow_, QString::fromStdString(FormatTime(static_cast<unsigned>(shownSecond))),
               heartRate > 0 ? QString::number(heartRate) : QString::fromUtf8(analyze_frame::kNoValue));
    HrProgressStringGrid->scrollToItem(HrProgressStringGrid->item(nextGridRow_, 0));
    ++nextGridRow_;
}

// Cancels an open Borg question before the ratings are taken back, then blanks the grid rows of
// later minutes and cuts the curves.
void TBaseTestForm::RollBackDisplay(int second) {
    if (runSettings_.Borg) {
        borgPanel_->CancelPrompt();
        borgPanel_->RollBackTo(static_cast<unsigned>(second));
    }
    // Row n holds minute n, so 150 seconds gives row 3: minutes 1 and 2 stay, everything from row
    // 3 on is blanked, and the next minute is written there. The result is at least 1 for a second
    // of 0 or more, so the heading survives.
    const int firstRow = second / 60 + 1;
    for (int row = firstRow; row < HrProgressStringGrid->rowCount(); ++row) SetGridRow(row, "", "");
    nextGridRow_ = firstRow;
    RemovePointsAfter(second);
}

// Works from the back, which is enough because points are appended in order of time. A point
// exactly at the given second stays: for 90 seconds the limit is x = 180, and only larger values
// go. The coming workload is left alone, as it isn't a measured curve.
void TBaseTestForm::RemovePointsAfter(int second) {
    for (QLineSeries* series : {HeartRateSeries, RpmSeries, WorkloadSeries}) {
        QList<QPointF> points = chart_kit::LongSeriesPoints(*series);
        while (!points.isEmpty() && points.back().x() > 2.0 * second) points.removeLast();
        chart_kit::SetLongSeries(*series, std::move(points));
    }
}

void TBaseTestForm::SetServoOff(bool off) {
    servoOff_ = off;
    workloadSelector_->LockSimpleButtons(off);
}

// A negative rpm is raised to 0 before the cast; converted directly, -1 would turn into a huge
// unsigned number.
void TBaseTestForm::SetMetronomeRpm(int rpm) { metronome_->SetTargetRpm(static_cast<unsigned>(std::max(rpm, 0))); }

// Draws either the PWC target or the pair of heart rate limits. The label point lies a fifth of
// the axis span from the left, at 24 for an axis from 0 to 120. In PWC mode the second line is
// cleared, so that no old 75 percent line remains; otherwise a maximum of 180 puts that line at
// 135.
void TBaseTestForm::DrawMaxHrLines() {
    const double maximum = TimeAxisMax();
    const double labelAt = 0.2 * (maximum - TimeAxisMin());
    if (pwcMode_) {
        const double target = pwcTarget_;
        chart_kit::AddLine(MaxHRSeries, {{0, target}, {labelAt, target}, {0, target}, {maximum, target}}, 1,
                "PWC " + std::to_string(pwcTarget_));
        SeventyFiveMaxHRSeries->clear();
        return;
    }
    const double h = personData_.MaxHr;
    chart_kit::AddLine(MaxHRSeries, {{0, h}, {labelAt, h}, {0, h}, {maximum, h}}, 1, TextCtrl::Instance().GetText("BaseTestForm", "_MaxHR"));
    chart_kit::AddLine(SeventyFiveMaxHRSeries, {{0, 0.75 * h}, {labelAt, 0.75 * h}, {maximum, 0.75 * h}}, 1,
            TextCtrl::Instance().GetText("BaseTestForm", "_75PercentMaxHR"));
}

// Clears the three measured curves through SetLongSeries, the counterpart of the calls that append
// to and read them, and the plain series directly. The limit lines go too, so DrawMaxHrLines has
// to run again before they reappear. Resetting the range last undoes any scrolling.
void TBaseTestForm::ClearReadings() {
    live_heart_rate::ShowNone(*HeartRateLabel);
    for (QLabel* label : {RpmLabel, ForceLabel, AdjustedWorkloadLabel}) label->setText("0");
    ShowElapsedTime(0);
    for (QLineSeries* series : {Series1, MaxHRSeries, SeventyFiveMaxHRSeries}) series->clear();
    for (QLineSeries* series : {HeartRateSeries, RpmSeries, WorkloadSeries})
        chart_kit::SetLongSeries(*series, {});
    SetTimeAxisRange(0, TimeAxisSpan());
}

void TBaseTestForm::ResetHeartRateGrid() {
    HrProgressStringGrid->clearContents();
    // Drops the rows that AddHeartRateRow added during a longer test.
    HrProgressStringGrid->setRowCount(6);
    SetGridRow(0, QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_Time")), QString::fromStdString(TextCtrl::Instance().GetText("BaseTestForm", "_HrBpm")));
    for (int row = 1; row < 6; ++row) SetGridRow(row, "", "");
    // Has to follow the heading texts, because the column widths are measured from the contents.
    FitGridColumns();
    HrProgressStringGrid->scrollToTop();
    HrProgressStringGrid->selectRow(1);
    nextGridRow_ = 1;
}

// Gives each column its content width plus 8 px, with floors of 70 and 64: a time column of 60 px
// becomes 70, one of 80 becomes 88. The width of the scroll bar is always included, so the columns
// still fit when it appears.
void TBaseTestForm::FitGridColumns() {
    QTableWidget* grid = HrProgressStringGrid;
    grid->resizeColumnsToContents();
    grid->setColumnWidth(0, std::max(70, grid->columnWidth(0) + 8));
    grid->setColumnWidth(1, std::max(64, grid->columnWidth(1) + 8));
    grid->setFixedWidth(grid->columnWidth(0) + grid->columnWidth(1) + grid->verticalScrollBar()->sizeHint().width() +
                        2 * grid->frameWidth());
}

// Column and panel widths were measured with the previous font and are worked out again when it
// changes.
void TBaseTestForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FitGridColumns();
        FitToolPanel();
    }
}

void TBaseTestForm::FitToolPanel() {
    // 161 px, or what the tool windows' buttons need at a larger font; the tag list and the
    // selector's value take whatever width they are given.
    int width = kToolPanelWidth;
    for (const QWidget* part : {static_cast<const QWidget*>(metronomWrapper_), static_cast<const QWidget*>(borgPanel_)})
        width = std::max(width, part->sizeHint().width());
    if (const auto* buttons = tagWindow_->findChild<QWidget*>("ButtonGroupBox"))
        width = std::max(width, buttons->sizeHint().width() + 16);
    LeftPanel->setFixedWidth(width);
}

void TBaseTestForm::ShowMetronome() {
    metronomWrapper_->show();
    metronome_->show();
}

void TBaseTestForm::HideMetronome() {
    metronomWrapper_->hide();
    metronome_->hide();
}

void TBaseTestForm::ShowBorgPanel() { borgPanel_->show(); }
void TBaseTestForm::HideBorgPanel() { borgPanel_->hide(); }

void TBaseTestForm::ShowTagWindow() {
    tagWindow_->show();
    tagWindow_->raise();
    tagWindow_->setEnabled(true);
}

void TBaseTestForm::HideTagWindow() { tagWindow_->hide(); }

// Call it after showing or hiding a tool window: it shows or hides the left panel to match and
// centres the window again. A maximized window keeps its panel, size and place.
void TBaseTestForm::ArrangeToolWindows() {
    workloadWrapper_->setVisible(!workloadSelector_->isHidden());
    // isHidden asks whether a widget was itself hidden. isVisible would also be false while the
    // dialog or the panel around it isn't on screen, and every tool would then seem to be absent.
    const bool anyShown = !metronomWrapper_->isHidden() || !workloadWrapper_->isHidden() ||
                          !borgPanel_->isHidden() || !tagWindow_->isHidden();
    if (isMaximized()) return;
    if (anyShown) {
        FitToolPanel();
        LeftPanel->show();
    } else if (!LeftPanel->isHidden()) {
        // The width is read before hiding and taken off the window, so 842 with a panel of 161
        // becomes 681. widthTrimmed_ lets this happen once; a later hide would otherwise narrow
        // the window again.
        const int panelWidth = LeftPanel->width();
        LeftPanel->hide();
        if (!widthTrimmed_) {
            widthTrimmed_ = true;
            // Makes the layout work out its minimum size without the panel first, since the old
            // minimum could stop the window from shrinking.
            layout()->activate();
            resize(width() - panelWidth, height());
        }
    }
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Adding the area's own origin keeps the window on its present screen when there are
        // several. It sits right of the centre by half the metronome's width plus 1, and 8 px
        // above the middle.
        move(area.x() + (area.width() - width()) / 2 + metronome_->width() / 2 + 1,
             area.y() + (area.height() - height()) / 2 - 8);
    }
}
