/*
 * Lays out the widgets of the panel base as a separate window and adds a live chart and a message
 * memo. Each call of AddChartPoint extends the curves and, near the right edge, scrolls the time
 * axis and redraws the heart rate limit lines. Chart time runs in half seconds, so x is twice the
 * seconds on every curve, and whatever sets a time range must use the same unit. SetTestKind and
 * SetWorkloadUnit choose axes, titles and workload steps from the tables in separate_multi_layout,
 * while RelayoutFor picks fonts and panel heights from the window's size.
 */
#include "multi/ui/SeparateMultiForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui/AxisTicks.h"
#include "base/ui/ChartKit.h"
#include "base/ui/LongSeries.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/frame/ui/LiveHeartRate.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "multi/SeparateMultiLayout.h"

namespace {

// Looks the text up anew on each call. A value outside the listed cases gives an empty string.
QString SeparateText(separate_multi_layout::UnitText text) {
    using T = separate_multi_layout::UnitText;
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case T::WorkloadWatt: return QString::fromStdString(t.GetText("SeparateMultiForm", "_WorkloadWatt"));
        case T::WorkloadKpm: return QString::fromStdString(t.GetText("SeparateMultiForm", "_WorkloadKpm"));
        case T::WorkloadW: return QString::fromStdString(t.GetText("SeparateMultiForm", "_WorkloadW"));
        case T::BrakeForceN: return QString::fromStdString(t.GetText("SeparateMultiForm", "_BrakeForceN"));
        case T::O2UptakeLMin: return QString::fromStdString(t.GetText("SeparateMultiForm", "_O2UptakeLMIN"));
        case T::O2UptakeMlKgMin:
            return QString::fromStdString(t.GetText("SeparateMultiForm", "_O2UptakeMLKGMIN"));
        case T::TargetHr: return QString::fromStdString(t.GetText("SeparateMultiForm", "_TargetHR"));
    }
    return {};
}

}  // namespace

// Arrange must come before the resize, because the resize event leads to RelayoutFor, which uses
// the panels and layouts created there.
TSeparateMultiForm::TSeparateMultiForm(PanelOwner& controller, CIxoTimer::Clock clock)
    : TBaseMultiForm(controller, std::move(clock)) {
    setObjectName("SeparateMultiForm");
    // A window of its own without close box: only the bar ends the test.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Arrange();
    resize(671, 500);
}

// An ignored close event leaves the window open, so a call of close() from code is refused as
// well.
void TSeparateMultiForm::closeEvent(QCloseEvent* event) { event->ignore(); }

// The base class has already created most of the widgets; this method gives them their places and
// creates only the frames, the memo and the chart that the window adds. The order of the addWidget
// calls on the back layout is the order from top to bottom.
void TSeparateMultiForm::Arrange() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(BackPanel);
    auto* back = new QVBoxLayout(BackPanel);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    auto* person = new QHBoxLayout(PersonPanel);
    auto* names = new QVBoxLayout;
    names->addWidget(ComLabel, 0, Qt::AlignHCenter);
    names->addWidget(PersonLabel, 0, Qt::AlignHCenter);
    person->addStretch(1);
    person->addLayout(names);
    person->addStretch(1);
    person->addWidget(StopSpeedButton);
    back->addWidget(PersonPanel);

    TopPanel = new QFrame(BackPanel);
    TopPanel->setObjectName("TopPanel");
    auto* columns = new QGridLayout(TopPanel);
    columns->setContentsMargins(4, 2, 4, 2);
    QLabel* headings[] = {TopHRLabel, TopSpeedLabel, TopWorkloadLabel};
    QLabel* values[] = {HRLabel, RpmLabel, AdjustedWorkloadLabel};
    // Each heading stands above its value in the same grid column, so the two arrays must keep the
    // same order.
    for (int c = 0; c < 3; ++c) {
        columns->addWidget(headings[c], 0, c, Qt::AlignHCenter);
        columns->addWidget(values[c], 1, c, Qt::AlignHCenter);
        columns->setColumnStretch(c, 1);
    }
    back->addWidget(TopPanel);

    WorkloadPanel = new QFrame(BackPanel);
    WorkloadPanel->setObjectName("WorkloadPanel");
    auto* strip = new QGridLayout(WorkloadPanel);
    strip->setContentsMargins(4, 0, 4, 0);
    auto* borg = new QHBoxLayout(BorgPanel);
    borg->setContentsMargins(2, 0, 2, 0);
    borg->addWidget(BorgComboBox);
    strip->addWidget(TheBorgLabel, 0, 0, Qt::AlignHCenter);
    strip->addWidget(BorgPanel, 1, 0);
    // The lamps span both grid rows, beside the Borg caption and its box.
    strip->addWidget(LampRow(), 0, 1, 2, 1, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(MinusBitBtn);
    buttons->addSpacing(8);
    buttons->addWidget(PlusBitBtn);
    buttons->addStretch(1);
    strip->addLayout(buttons, 0, 2, 2, 1);
    for (int c = 0; c < 3; ++c) strip->setColumnStretch(c, 1);
    back->addWidget(WorkloadPanel);

    // Person settings and test information open over the chart's top.
    for (QFrame* box : {PersonSettingsPanel, SavePanel}) {
        // Both boxes get a grid here, which is what makes the static casts of their layouts below
        // valid.
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 4, 6, 4);
        back->addWidget(box, 0, Qt::AlignHCenter);
    }
    auto* settings = static_cast<QGridLayout*>(PersonSettingsPanel->layout());
    // These widgets have no member of their own and are found by object name, so a renamed object
    // in the base panel must be renamed here too.
    settings->addWidget(PersonSettingsPanel->findChild<QLabel*>("PersonSettingsLabel"), 0, 0, 1, 2);
    settings->addWidget(PersonSettingsPanel->findChild<QToolButton*>("HidePSettingsSpeedButton"), 0, 2);
    settings->addWidget(PersonSettingsPanel->findChild<QLabel*>("SeatHeightLabel"), 1, 0);
    settings->addWidget(SeatHeightUpDown, 1, 1);
    settings->addWidget(PersonSettingsPanel->findChild<QLabel*>("MaxHrLabel"), 2, 0);
    settings->addWidget(MaxHrUpDown, 2, 1);
    settings->addWidget(PersonSettingsPanel->findChild<QLabel*>("MetronomLabel"), 3, 0);
    settings->addWidget(MetronomUpDown, 3, 1);
    settings->addWidget(ProtocolLabel, 4, 0, 1, 3);
    auto* save = static_cast<QGridLayout*>(SavePanel->layout());
    save->addWidget(SavePanel->findChild<QLabel*>("TestInformationLabel"), 0, 0);
    save->addWidget(SavePanel->findChild<QToolButton*>("HideTestInfoSpeedButton"), 0, 1, Qt::AlignRight);
    save->addWidget(SavePanel->findChild<QLabel*>("SupervisorLabel"), 1, 0, 1, 2);
    save->addWidget(SupervisorEdit, 2, 0, 1, 2);
    save->addWidget(SavePanel->findChild<QLabel*>("AdditionalInfoLabel"), 3, 0, 1, 2);
    save->addWidget(AdditionalInfoMemo, 4, 0, 1, 2);
    AdditionalInfoMemo->setMaximumHeight(60);

    // The chart is the only item with a stretch factor, so spare height goes to it and not to the
    // panels.
    back->addWidget(BuildChart(), 1);

    BottomPanel = new QFrame(BackPanel);
    BottomPanel->setObjectName("BottomPanel");
    auto* bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(4, 2, 4, 2);
    InfoMemo = new QPlainTextEdit(BottomPanel);
    InfoMemo->setObjectName("InfoMemo");
    InfoMemo->setReadOnly(true);
    // The memo scrolls within the panel's set height; the chart takes the room.
    InfoMemo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    bottom->addWidget(InfoMemo, 1);
    auto* clock = new QVBoxLayout;
    clock->addWidget(TheTimeLabel, 0, Qt::AlignHCenter);
    clock->addWidget(TimeLabel, 0, Qt::AlignHCenter);
    bottom->addLayout(clock);
    back->addWidget(BottomPanel);
}

// Creates the axes first, then the series, and attaches each series to one horizontal and one
// vertical axis. The chart takes ownership of axes and series and the view takes the chart, so the
// members are plain pointers that must not be deleted separately.
QWidget* TSeparateMultiForm::BuildChart() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    BottomAxis = new QCategoryAxis;
    BottomAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    BottomAxis->setTitleText("Time (min)");
    LeftAxis = chart_kit::MakeFixedValueAxis(230, 20);
    LeftAxis->setTitleText("Rpm / Heart Rate");
    RightAxis = chart_kit::MakeFixedValueAxis(1500, 200);
    RightAxis->setTitleText("Workload (watt)");
    // The hidden top axis carries only the two heart rate limit lines. It starts at 0 even when
    // the bottom axis has scrolled, so those lines keep running across the full width.
    TopAxis = new QValueAxis;
    TopAxis->setVisible(false);
    chart->addAxis(BottomAxis, Qt::AlignBottom);
    chart->addAxis(LeftAxis, Qt::AlignLeft);
    chart->addAxis(RightAxis, Qt::AlignRight);
    chart->addAxis(TopAxis, Qt::AlignTop);

    HeartRateSeries = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red);
    RpmSeries = chart_kit::MakeLineSeries("RpmSeries", Qt::green);
    WorkloadSeries = chart_kit::MakeLineSeries("WorkloadSeries", QColor(0, 0, 128));
    Series1 = chart_kit::MakeLineSeries("Series1", QColor(74, 165, 255), Qt::DotLine);
    Series1->setName("FutureWorkloadSeries");
    MaxHRSeries = chart_kit::MakeLineSeries("MaxHRSeries", Qt::red, Qt::SolidLine, 1);
    SeventyFiveMaxHRSeries = chart_kit::MakeLineSeries("SeventyFiveMaxHRSeries", Qt::red, Qt::DashDotLine, 1);
    // Heart rate and cadence share the left scale; the workload curves need the right one, whose
    // numbers are far larger.
    chart_kit::AddSeries(*chart, HeartRateSeries, BottomAxis, LeftAxis);
    chart_kit::AddSeries(*chart, RpmSeries, BottomAxis, LeftAxis);
    chart_kit::AddSeries(*chart, WorkloadSeries, BottomAxis, RightAxis);
    chart_kit::AddSeries(*chart, Series1, BottomAxis, RightAxis);
    chart_kit::AddSeries(*chart, MaxHRSeries, TopAxis, LeftAxis);
    chart_kit::AddSeries(*chart, SeventyFiveMaxHRSeries, TopAxis, LeftAxis);
    MaxHRSeries->setPointLabelsColor(Qt::red);
    SeventyFiveMaxHRSeries->setPointLabelsColor(Qt::red);
    // 720 half seconds are the first six minutes. Both horizontal axes must exist by now, since
    // SetTimeAxis sets them together.
    SetTimeAxis(0, 720);

    TestDataChart = new QChartView(chart, BackPanel);
    TestDataChart->setObjectName("TestDataChart");
    TestDataChart->setRenderHint(QPainter::Antialiasing);
    TestDataChart->setMinimumSize(200, 120);
    // Only the chart gives or takes height as the window's size or font changes.
    TestDataChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    axis_ticks::KeepLabelsReadable(chart);
    // A tile of a many-ergometer screen can be too short for the titles; the
    // panel's headings above name the curves in their colours.
    axis_ticks::KeepTitlesWhole(chart);
    // Dragging across the chart with the mouse zooms in on a stretch of time.
    TestDataChart->setRubberBand(QChartView::HorizontalRubberBand);
    return TestDataChart;
}

// Takes half seconds. Only the bottom axis gets the minimum: after scrolling to 2..722 the top
// axis runs from 0 to 722.
void TSeparateMultiForm::SetTimeAxis(double minimum, double maximum) {
    run_window_parts::SetTimeAxisRange(*BottomAxis, minimum, maximum, &TBaseTestForm::TimeAxisLabel);
    TopAxis->setRange(0, maximum);
}

// Expects one call per second of the test, because the scrolling below counts points instead of
// reading the time.
void TSeparateMultiForm::AddChartPoint(int seconds, int rpm, int heartRate) {
    // Second 90 lies at x = 180.
    const double x = 2.0 * seconds;
    chart_kit::AppendLongSeries(*RpmSeries, {x, static_cast<double>(rpm)});
    // A reading for which CurvePoint returns nothing adds no point to the heart rate curve; the
    // other two curves still grow.
    if (const auto point = live_heart_rate::CurvePoint(x, heartRate))
        chart_kit::AppendLongSeries(*HeartRateSeries, *point);
    chart_kit::AppendLongSeries(*WorkloadSeries, {x, static_cast<double>(Controller().CurrentWorkload())});
    // Once the newest point comes within 5 s of the right edge, the axis
    // scrolls by one second per point.
    if (BottomAxis->max() - 10 < 2.0 * chart_kit::LongSeriesPoints(*WorkloadSeries).size()) {
        SetTimeAxis(BottomAxis->min() + 2, BottomAxis->max() + 2);
        // The limit lines end at the old maximum and would stop short of the right edge if they
        // were not drawn again.
        DrawMaxHrLines();
    }
}

// Adds the text as a new paragraph, so earlier messages stay readable until ClearSuggestion
// empties the memo.
void TSeparateMultiForm::ShowSuggestion(const std::string& text) {
    InfoMemo->appendPlainText(QString::fromStdString(text));
    MarkSuggestionShown();
}

void TSeparateMultiForm::ClearSuggestion() { InfoMemo->clear(); }

// Reads the axis and the controller afresh, so it has to be called again after either the time
// range or the maximum heart rate changes. A maximum of 180 puts the second line at 153.
void TSeparateMultiForm::DrawMaxHrLines() {
    const double maximum = BottomAxis->max();
    // One fifth of the visible span: 144 for an axis of 0 to 720.
    const double labelAt = 0.2 * (maximum - BottomAxis->min());
    const double m = Controller().MaxHr();
    // The second line lies at 85 % of the maximum whatever its key says.
    const double h = 0.85 * m;
    // The points go out to labelAt, back to 0 and then to the maximum, all at one height. The
    // detour gives the line a point at labelAt without changing how it looks.
    chart_kit::AddLine(MaxHRSeries, {{0, m}, {labelAt, m}, {0, m}, {maximum, m}}, 1,
            TextCtrl::Instance().GetText("SeparateMultiForm", "_MaxHR"));
    chart_kit::AddLine(SeventyFiveMaxHRSeries, {{0, h}, {labelAt, h}, {0, h}, {maximum, h}}, 1,
            TextCtrl::Instance().GetText("SeparateMultiForm", "_75PercentHR"));
}

// A mode without an entry in the table changes nothing. Otherwise the range and steps of the
// workload control, the right axis and the heading change together, so that they all speak of the
// same unit.
void TSeparateMultiForm::SetWorkloadUnit(int manualMode) {
    const auto unit = separate_multi_layout::ForManualMode(manualMode);
    if (!unit) return;
    SetWorkloadRange(unit->minimum, unit->maximum, unit->largeStep, unit->mediumStep, unit->smallStep,
                     unit->tenths);
    RightAxis->setTitleText(SeparateText(unit->axisTitle));
    RightAxis->setTickInterval(unit->axisStep);
    RightAxis->setRange(0, unit->axisMaximum);
    TopWorkloadLabel->setText(SeparateText(unit->heading));
    // Mode 0 also puts the time axis back to the first six minutes, which undoes any scrolling.
    if (manualMode == 0) SetTimeAxis(0, 720);
}

// Applies only what the rule for this kind sets: an absent heading or a zero leaves the present
// value as it is.
void TSeparateMultiForm::SetTestKind(MultiTestKind kind) {
    LeftAxis->setTitleText(QString::fromStdString(
        TextCtrl::Instance().GetText("SeparateMultiForm", "_TestDataChartLeftAxisCaption")));
    const CIxoPerson* person = Controller().Person();
    // Without a person the flag is false, the same as for "M"; any other entry makes it true.
    const auto rule = separate_multi_layout::ForKind(kind, person && person->Sex != "M");
    if (rule.heading) {
        TopWorkloadLabel->setText(SeparateText(*rule.heading));
        RightAxis->setTitleText(SeparateText(*rule.heading));
    }
    if (rule.timeAxisMaximum) SetTimeAxis(0, rule.timeAxisMaximum);
    if (rule.rightAxisMaximum) RightAxis->setRange(0, rule.rightAxisMaximum);
    if (rule.personSettingsHeight) PersonSettingsPanel->setMinimumHeight(rule.personSettingsHeight);
    // Runs last because the manual unit sets the heading and the right axis itself, and its values
    // must win over those set above.
    if (rule.manualUnit) SetWorkloadUnit(Controller().ManualMode());
}

// Changes a copy of each label's own font, so family and weight stay and only the size differs.
void TSeparateMultiForm::SetLabelPoints(const std::initializer_list<QLabel*>& labels, double points) {
    for (QLabel* label : labels) {
        QFont font = label->font();
        font.setPointSizeF(points);
        label->setFont(font);
    }
}

// Applies the size rules again at the present size, for changes that bring no resize event.
void TSeparateMultiForm::Relayout() { RelayoutFor(size()); }

// Sets the fonts before the heights, since the panels' minimum sizes are computed from the
// captions in their new fonts. The width selects the font and panel rule, the height only the
// bottom panel's share.
void TSeparateMultiForm::RelayoutFor(const QSize& window) {
    const auto rule = separate_multi_layout::ForWidth(window.width());
    SetLabelPoints({TopHRLabel, TopSpeedLabel, TopWorkloadLabel, TheBorgLabel, TheTimeLabel},
                   ScaledPoints(rule.captionPoints));
    SetLabelPoints({HRLabel, RpmLabel, AdjustedWorkloadLabel, TimeLabel}, ScaledPoints(rule.valuePoints));
    SetLabelPoints({ComLabel, PersonLabel}, ScaledPoints(rule.personPoints));
    // The table's heights are minimums: a large font takes the room its captions need.
    const auto atLeast = [](QFrame* panel, int height) {
        // Nested layouts keep the sizes of the old fonts until activated anew.
        panel->layout()->invalidate();
        panel->layout()->activate();
        // If the table asks for 40 pixels and the content needs 52, the panel gets 52.
        panel->setMinimumHeight(std::max(height, panel->layout()->totalMinimumSize().height()));
    };
    // Where the rule gives no height for one of these two panels, the panel keeps the minimum it
    // had.
    if (rule.personPanelHeight) atLeast(PersonPanel, *rule.personPanelHeight);
    if (rule.topPanelHeight) atLeast(TopPanel, *rule.topPanelHeight);
    // A height of 0 leaves the minimum to the content alone.
    atLeast(WorkloadPanel, 0);
    atLeast(BottomPanel, separate_multi_layout::BottomPanelHeight(window.height()));
    // The new fonts take their room now, not at the next pass of the event loop.
    layout()->activate();
}

void TSeparateMultiForm::resizeEvent(QResizeEvent* event) {
    TBaseMultiForm::resizeEvent(event);
    RelayoutFor(event->size());
}

// Clears first, so that without a protocol no curve of an earlier one stays on the chart. The x
// values go onto the bottom axis unchanged and must therefore be in half seconds.
void TSeparateMultiForm::DrawFutureWorkload() {
    Series1->clear();
    const CIxoRampProtocol* protocol = Controller().Protocol();
    if (!protocol) return;
    QList<QPointF> points;
    for (const auto& p : separate_multi_layout::FutureWorkload(*protocol))
        points.append(QPointF(p.x, p.workload));
    Series1->append(points);
}

// The base handles the click first; the lines are then drawn from the maximum that the controller
// reports afterwards.
void TSeparateMultiForm::MaxHrUpDownClick() {
    TBaseMultiForm::MaxHrUpDownClick();
    DrawMaxHrLines();
}
