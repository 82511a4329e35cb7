// The manual run window's controls, texts and chart.
#include "exercise/manual/ui/ManualForm.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPen>
#include <QAbstractButton>
#include <QScreen>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/ui/AxisTicks.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/ReadableColours.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "base/ui/WindowSizing.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/TesvalFactory.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/LiveHeartRate.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/RunWindowFrame.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/frame/ui/WorkloadSelForm.h"

namespace {

using namespace run_window_parts;

}  // namespace

// The order matters: the controls must exist before they are translated, the unit titles must
// follow the translation, and the ergometer is connected before its workload range is asked for.
// The idle beat comes after these because its callback works on the finished window.
TManualForm::TManualForm(WindowContext& context, CIxoTimer::Clock clock, Test::BikeSource bikes)
    : QDialog(context.owner), mainWindow_(context.mainWindow), bikes_(std::move(bikes)), clock_(std::move(clock)) {
    setObjectName("ManualForm");
    setWindowTitle("Manual");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    if (!bikes_)
        bikes_ = [](bool mustConnect, const std::string& port) {
            return TesvalFactory::Instance().GetBike(mustConnect, port);
        };
    Build();
    TranslateForm();
    // Runs after TranslateForm, which would otherwise put its own titles back over these two. The
    // unit becomes 1609 metres to the mile in place of the default 1000.
    if (Settings::Instance().GetSI() != 1) {
        distanceUnit_ = 1609;
        SpeedKmhGroupBox->setTitle(ToQString(TextCtrl::Instance().GetText("ManualForm", "_SpeedMPH")));
        DistanceGroupBox->setTitle(ToQString(TextCtrl::Instance().GetText("ManualForm", "_DistanceMiles")));
    }
    metronome_->SetTargetRpm(50);
    tagWindow_->hide();
    OpenAtNeededSize(*this, {792, 522});
    Connect();
    // The pointer is checked because the window also opens without an ergometer.
    if (bike_) bike_->SetMetronomeLed(true);
    ResetTest();
    // Start depends on a usable workload range; without one the window stays open, but a test
    // cannot be started with the button.
    if (SetWorkloadRange()) {
        StartSpeedButton->setEnabled(true);
    } else {
        StartSpeedButton->setEnabled(false);
        ShowConstantForceNotSupported();
    }
    ChartCursors::Instance().AttachToChart(TestDataChart);
    idleBeat_ = std::make_unique<CIxoTimerDriver>(false, [this] { OnIdleTimer(); }, 100, nullptr, clock_);
    AnalyzeSpeedButton->setEnabled(false);
    // The Stop button's enabled state doubles as the sign that a test is running. Code that
    // enables or disables it therefore also decides whether closing the window is held up, and the
    // guard stops the test through the same slot as the button.
    closeGuard_ = &run_window_parts::KeepRunningTestOpen(
        *this, TextCtrl::Instance().GetText("ManualForm", "_StopRunningTest"),
        [this] { return StopSpeedButton->isEnabled(); }, [this] { StopToolButtonClick(); });
    // A held store function counts as an unstored test, so unstoredTest_ must be emptied once the
    // store has succeeded or the guard will go on treating the test as unstored.
    closeGuard_->KeepUnstoredTest([this] { return static_cast<bool>(unstoredTest_); },
                                  [this] { return StoreHeldTest(); });
}

// Both beats call back into this window, so they are stopped before the ergometer is released.
// Unloading needs the ergometer and therefore precedes the reset; it is skipped when closed_ is
// already set.
TManualForm::~TManualForm() {
    StopTestBeat();
    idleBeat_->Stop();
    if (!closed_) UnloadErgometer();
    bike_.reset();
}

void TManualForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The six step buttons side by side decide the tool panel's width once their style is applied.
    int buttons = 0;
    // isVisibleTo asks whether a button would show once the selector does, so the sum does not
    // depend on the selector's own parents being visible yet. One extra pixel is counted per
    // button.
    for (const QAbstractButton* button : workloadSelector_->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(workloadSelector_)) buttons += button->sizeHint().width() + 1;
    // The panel never gets a minimum below 161. Six buttons of 30 pixels give 6 * 31 + 16 = 202,
    // while six of 20 give 142 and so fall back to 161.
    if (QWidget* left = findChild<QWidget*>("LeftPanel")) left->setMinimumWidth(std::max(161, buttons + 16));
}

// The frame calls the row builders passed here and fills the members in the last argument.
// toolPanel is null before the call and is used right after it, so the frame has to set it.
void TManualForm::Build() {
    QWidget* toolPanel = nullptr;
    BuildRunWindowFrame(
        *this,
        {.sixWorkloadSteps = true,
         .moreTools = {},
         .rowsAbove = {[this] { return BuildToolBar(); }, [this] { return BuildReadings(); }},
         .chart = [this] { return BuildChart(); },
         .rowBelow = [this] { return BuildTotals(); }},
        {toolPanel, MetronomWrapper, metronome_, WorkloadWrapper, workloadSelector_, tagWindow_, LinkLossNotice});
    // The same lower limit as in showEvent, which raises it once the buttons' real widths are
    // known.
    toolPanel->setMinimumWidth(161);
    // As wide as the tool windows' buttons need at the chosen font.
    toolPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QWidget* TManualForm::BuildToolBar() {
    QHBoxLayout* row = PanelRow(*this, "ToolBar");
    QWidget* bar = row->parentWidget();
    StartSpeedButton = NamedButton("StartSpeedButton", "Start", bar);
    StopSpeedButton = NamedButton("StopSpeedButton", "Stop", bar);
    SettingsSpeedButton = NamedButton("SettingsSpeedButton", "Settings", bar);
    HelpSpeedButton = NamedButton("HelpSpeedButton", "Help", bar);
    printButton = NamedButton("printButton", "Print", bar);
    AnalyzeSpeedButton = NamedButton("AnalyzeSpeedButton", "Analyze", bar);
    for (QPushButton* button : {StartSpeedButton, StopSpeedButton, SettingsSpeedButton, HelpSpeedButton,
                                printButton, AnalyzeSpeedButton})
        row->addWidget(button);
    row->addStretch(1);
    // No test runs yet, and the close guard reads this button to tell.
    StopSpeedButton->setEnabled(false);
    connect(StartSpeedButton, &QPushButton::clicked, this, Guarded(this, &TManualForm::StartToolButtonClick));
    connect(StopSpeedButton, &QPushButton::clicked, this, Guarded(this, &TManualForm::StopToolButtonClick));
    connect(SettingsSpeedButton, &QPushButton::clicked, this, Guarded(this, &TManualForm::SettingsToolButtonClick));
    connect(HelpSpeedButton, &QPushButton::clicked, this, Guarded(this, &TManualForm::HelpToolButtonClick));
    connect(printButton, &QPushButton::clicked, this, Guarded(this, &TManualForm::printButtonClick));
    connect(AnalyzeSpeedButton, &QPushButton::clicked, this, Guarded(this, &TManualForm::AnalyzeSpeedButtonClick));
    return bar;
}

QWidget* TManualForm::BuildReadings() {
    QHBoxLayout* row = PanelRow(*this, "ReadingsPanel");
    QWidget* panel = row->parentWidget();
    RpmLabel = ReadingLabel("RpmLabel", "0", panel);
    HeartRateLabel = ReadingLabel("HeartRateLabel", "0", panel);
    live_heart_rate::ShowNone(*HeartRateLabel);
    SetReadableTextColour(*HeartRateLabel, QColor(200, 0, 0));
    AdjustedWorkloadLabel = ReadingLabel("AdjustedWorkloadLabel", "0", panel);
    PowerLabel = ReadingLabel("PowerLabel", "0", panel);
    ForceLabel = ReadingLabel("ForceLabel", "0", panel);
    RpmGroupBox = Group("RpmGroupBox", "Speed [rpm]", RpmLabel, panel);
    HeartRateGroupBox = Group("HeartRateGroupBox", "Heart Rate [bpm]", HeartRateLabel, panel);
    AdjustedPowerGroupBox = Group("AdjustedPowerGroupBox", "Workload [watt]", AdjustedWorkloadLabel, panel);
    // The watts box sits inside the workload box instead of beside it. It is therefore created
    // after that box, added to its layout and left out of the row below, and it disappears
    // whenever the workload box is hidden.
    PowerGroupBox = Group("PowerGroupBox", "Watts", PowerLabel, AdjustedPowerGroupBox);
    AdjustedPowerGroupBox->layout()->addWidget(PowerGroupBox);
    ForceGroupBox = Group("ForceGroupBox", "Force [N]", ForceLabel, panel);
    for (QGroupBox* box : {RpmGroupBox, HeartRateGroupBox, AdjustedPowerGroupBox, ForceGroupBox}) row->addWidget(box);
    return panel;
}

QWidget* TManualForm::BuildChart() {
    chart_ = RunChart();
    bottomAxis_ = TimeAxis();
    leftAxis_ = chart_kit::MakeFixedValueAxis(200, 20);
    rightAxis_ = new QValueAxis;
    // A starting range and title; WorkloadAxisMaximum and WorkloadAxisTitle read whatever the axis
    // holds at the time.
    rightAxis_->setRange(0, 1000);
    // Prints no needless decimals: 1000 stays 1000 and 2.5 stays 2.5.
    rightAxis_->setLabelFormat("%g");
    rightAxis_->setTitleText("Workload (watt)");
    // The axes join the chart before the series, because Qt attaches a series only to an axis of
    // the same chart.
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    chart_->addAxis(rightAxis_, Qt::AlignRight);
    HeartRateSeries = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red);
    RpmSeries = chart_kit::MakeLineSeries("RpmSeries", QColor(0, 128, 0));
    AdjustedPowerSeries = chart_kit::MakeLineSeries("AdjustedPowerSeries", QColor(0, 0, 139));
    // Heart rate and speed share the left axis; the workload has the right one to itself, so its
    // range can change without rescaling the other two curves.
    for (QLineSeries* series : {HeartRateSeries, RpmSeries, AdjustedPowerSeries})
        chart_kit::AddSeries(*chart_, series, bottomAxis_,
                             series == AdjustedPowerSeries ? rightAxis_ : leftAxis_);
    SetTimeAxisRange(0, kTimeAxisSpan);
    TestDataChart = chart_kit::MakeChartView(chart_, this, "TestDataChart", {400, 220}, false);
    axis_ticks::KeepLabelsReadable(chart_);
    return TestDataChart;
}

// The distance and speed titles are metric here; the constructor replaces them when the settings
// ask for miles.
QWidget* TManualForm::BuildTotals() {
    QHBoxLayout* row = PanelRow(*this, "BottomPanel");
    QWidget* panel = row->parentWidget();
    TimeLabel = ReadingLabel("TimeLabel", "00:00", panel);
    DistanceLabel = ReadingLabel("DistanceLabel", "0.00", panel);
    SpeedKmhLabel = ReadingLabel("SpeedKmhLabel", "0", panel);
    KcalLabel = ReadingLabel("KcalLabel", "0.00", panel);
    TimeGroupBox = Group("TimeGroupBox", "Time", TimeLabel, panel);
    DistanceGroupBox = Group("DistanceGroupBox", "Distance [km]", DistanceLabel, panel);
    SpeedKmhGroupBox = Group("SpeedKmhGroupBox", "Speed [km/h]", SpeedKmhLabel, panel);
    KcalGroupBox = Group("KcalGroupBox", "Kcal ", KcalLabel, panel);
    for (QGroupBox* box : {TimeGroupBox, DistanceGroupBox, SpeedKmhGroupBox, KcalGroupBox}) row->addWidget(box);
    return panel;
}

// Needs Build to have run, as it uses the controls and both axes. The right axis keeps its title,
// since it is not among the texts set here.
void TManualForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    SetWindowCaption(this, t.GetText("ManualForm", "Caption"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             AdjustedPowerGroupBox, PowerGroupBox, ForceGroupBox, HeartRateGroupBox, RpmGroupBox, StartSpeedButton,
             StopSpeedButton, SettingsSpeedButton, HelpSpeedButton, printButton, AnalyzeSpeedButton,
             DistanceGroupBox, KcalGroupBox, SpeedKmhGroupBox, TimeGroupBox, MetronomWrapper, WorkloadWrapper})
        TranslateControl("ManualForm", control);
    bottomAxis_->setTitleText(ToQString(t.GetText("ManualForm", "_BottomAxisTitle")));
    leftAxis_->setTitleText(ToQString(t.GetText("ManualForm", "_LeftAxisTitle")));
}

double TManualForm::WorkloadAxisMaximum() const { return rightAxis_->max(); }
std::string TManualForm::WorkloadAxisTitle() const { return rightAxis_->titleText().toStdString(); }
double TManualForm::TimeAxisMin() const { return bottomAxis_->min(); }
double TManualForm::TimeAxisMax() const { return bottomAxis_->max(); }

void TManualForm::SetTimeAxisRange(double minimum, double maximum) {
    // The namespace is spelled out because the plain name would find this method itself. The label
    // function takes text, hence the conversion of the tick value.
    run_window_parts::SetTimeAxisRange(*bottomAxis_, minimum, maximum,
                                       [](int value) { return RunTimeAxisLabel(std::to_string(value)); });
}

void TManualForm::PlaceWindow() {
    // A maximised, minimised or full-screen window is left where it is.
    if (windowState() != Qt::WindowNoState) return;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window on its screen's free area, then shifts it right by half the
        // metronome's width plus 1 and up by 8. With an area of 1920 by 1040 at 0,0, a window of
        // 800 by 600 and a metronome 160 wide, x is 560 + 80 + 1 = 641 and y is 220 - 8 = 212.
        // Adding the area's origin keeps it on the right screen when there are several.
        move(area.x() + (area.width() - width()) / 2 + metronome_->width() / 2 + 1,
             area.y() + (area.height() - height()) / 2 - 8);
    }
}
