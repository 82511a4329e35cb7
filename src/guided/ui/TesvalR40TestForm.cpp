/*
 * Follows a test that the ergometer runs on its own and records it from the USB frames. The
 * reader's callbacks are queued to the window, where OnDataPacket updates the readings and passes
 * the frame to frameSteps_, which decides whether it starts a test, adds a sample or is held back.
 * Accepted frames go to the curves, to packets_ and to currentSample_; TestTimerTimer then gives
 * that sample to the interpreter of the running kind. When the test ends, FinishTest asks for the
 * test info, stores the test and opens its analysis. The flags started_, ended_ and finishing_
 * keep frames and ticks out while that happens.
 */
#include "guided/ui/TesvalR40TestForm.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "base/Beeper.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/IxoConsoleLogger.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/AxisTicks.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowSizing.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "device/W375_Ctrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/PredictedMaxHr.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LiveHeartRate.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "guided/R40DisplayTexts.h"
#include "guided/R40FrameStep.h"
#include "guided/TesvalR40AstrandTest.h"
#include "guided/TesvalR40ManualTest.h"
#include "guided/TesvalR40YmcaTest.h"
#include "guided/ui/TesvalR40TestHelpForm.h"
#include "guided/ui/UsbStatusPanel.h"

namespace {

// Time between two attempts to open the device while none is connected.
constexpr int kStartRetryMs = 2000;
constexpr int kTestTickMs = 1000;
// The max-HR lines span the designed time axis whatever the kind's own length.
constexpr double kMaxHrLineSpan = 720;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A big value in a captioned box, centred.
QLabel* ValueLabel(const char* name, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel("0", parent);
    label->setObjectName(name);
    QFont font("Arial");
    // Three times the parent's font size, so the readings grow with the font the user has chosen.
    font.setPointSizeF(parent->font().pointSizeF() * 3);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Taken after the font is set; otherwise the minimum would fit the small default font and the
    // digits could be cut off.
    label->setMinimumHeight(label->sizeHint().height());
    return label;
}

}  // namespace

// Builds the controls first, because the later steps write into them, and opens the device last. A
// missing or failing device does not prevent the window from opening: the retry timer then takes
// over.
TTesvalR40TestForm::TTesvalR40TestForm(WindowContext& context, std::unique_ptr<UsbFrameSource> source,
                                       DialogRunner runDialog)
    : QDialog(context.owner), mainWindow_(context.mainWindow), runDialog_(std::move(runDialog)) {
    setObjectName("TesvalR40TestForm");
    setWindowTitle("Tesval R40E Test");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Works on a copy; with no person given, the default one stays in place and is used for the
    // age, sex and caption.
    if (context.person) person_ = *context.person;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);
    column->addWidget(BuildReadings());
    column->addWidget(BuildChart(), 1);
    column->addWidget(BuildBottom());
    StartTimer = new QTimer(this);
    StartTimer->setInterval(kStartRetryMs);
    TestTimer = new QTimer(this);
    TestTimer->setInterval(kTestTickMs);
    connect(StartTimer, &QTimer::timeout, this, Guarded(this, &TTesvalR40TestForm::StartTimerTimer));
    connect(TestTimer, &QTimer::timeout, this, Guarded(this, &TTesvalR40TestForm::TestTimerTimer));
    connect(HelpButton, &QPushButton::clicked, this, Guarded(this, &TTesvalR40TestForm::HelpButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, Guarded(this, &TTesvalR40TestForm::CloseButtonClick));
    TranslateTexts();
    OpenAtNeededSize(*this, {629, 526});
    // Comes after BuildChart, since it draws the maximum heart rate lines into the chart's series.
    SetToday(DateTime::Today());
    ResetHrGrid();
    // The ergometer runs its test by itself: closing the window gives up only its recording.
    closeGuard_ = &run_window_parts::KeepRunningTestOpen(
        *this, TextCtrl::Instance().GetText("TesvalR40TestForm", "_StopRunningTest"),
        [this] { return started_; });
    // A test counts as unstored while finishing_ is set and saved_ is not. That state outlasts
    // FinishTest when the store reports failure, and closing the window can then offer StoreAgain.
    closeGuard_->KeepUnstoredTest([this] { return finishing_ && !saved_; }, [this] { return StoreAgain(); });

    reader_ = std::make_unique<W375_Ctrl>(std::move(source));
    try {
        // A device that opens starts the reading at once. Otherwise the retry timer is started
        // before the message, so the attempts do not depend on what happens with the box, and the
        // status is read after it to show the newest one.
        if (reader_->OpenDevice(0)) {
            StartReading();
        } else {
            StartTimer->start();
            UserPrompts::Instance().ShowMessage(
                TextCtrl::Instance().GetText("TesvalR40TestForm", "_ConnectDevice"));
        }
        SetStatusText(reader_->Status());
    } catch (const W375_Ctrl::EInitializing& e) {
        StartTimer->start();
        UserPrompts::Instance().ShowMessage(e.what());
        SetStatusText(TextCtrl::Instance().GetText("TesvalR40TestForm", "_ErrorInitializing"));
    }
}

// The timers stop first because their slots use the reader, which is destroyed next.
TTesvalR40TestForm::~TTesvalR40TestForm() {
    StartTimer->stop();
    TestTimer->stop();
    // Joined before the window's members go; packets still queued find no window.
    reader_.reset();
}

QWidget* TTesvalR40TestForm::BuildReadings() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    HeartRateLabel = ValueLabel("HeartRateLabel", Qt::red, panel);
    // Replaces the label's initial 0, which would look like a measured heart rate before a frame
    // has arrived.
    live_heart_rate::ShowNone(*HeartRateLabel);
    CaloriesLabel = ValueLabel("CaloriesLabel", QColor(0, 128, 0), panel);
    AdjustedWorkloadLabel = ValueLabel("AdjustedWorkloadLabel", QColor(0, 0, 128), panel);
    TimeLabel = ValueLabel("TimeLabel", Qt::black, panel);
    TimeLabel->setText("00:00");
    using run_window_parts::Group;
    HeartRateGroupBox = Group("HeartRateGroupBox", "Heart Rate [bpm]", HeartRateLabel, panel);
    CaloriesGroupBox = Group("CaloriesGroupBox", "Calories [KCal]", CaloriesLabel, panel);
    AdjustedPowerGroupBox = Group("AdjustedPowerGroupBox", "Workload [watt]", AdjustedWorkloadLabel, panel);
    TimeGroupBox = Group("TimeGroupBox", "Test Time", TimeLabel, panel);
    for (QGroupBox* box : {HeartRateGroupBox, CaloriesGroupBox, AdjustedPowerGroupBox, TimeGroupBox}) {
        box->setMinimumSize(150, 65);
        row->addWidget(box, 1);
    }
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return panel;
}

QWidget* TTesvalR40TestForm::BuildChart() {
    TestGraphGroupBox = new QGroupBox("Test Graph", this);
    TestGraphGroupBox->setObjectName("TestGraphGroupBox");
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    BottomAxis = chart_kit::MakeFixedValueAxis(720, 60);
    leftAxis_ = chart_kit::MakeFixedValueAxis(230, 20);
    rightAxis_ = chart_kit::MakeFixedValueAxis(575, 50);
    // The maximum heart rate lines get a hidden time axis of their own. StartTest changes the
    // range of the bottom axis for each kind, and on that axis the lines would end too early or
    // run past the edge.
    auto* topAxis = chart_kit::MakeFixedValueAxis(kMaxHrLineSpan, 60);
    topAxis->setVisible(false);
    chart->addAxis(BottomAxis, Qt::AlignBottom);
    chart->addAxis(leftAxis_, Qt::AlignLeft);
    chart->addAxis(rightAxis_, Qt::AlignRight);
    chart->addAxis(topAxis, Qt::AlignTop);
    HeartRateSeries = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red);
    WorkloadSeries = chart_kit::MakeLineSeries("WorkloadSeries", QColor(0, 0, 128));
    MaxHRSeries = chart_kit::MakeLineSeries("MaxHRSeries", Qt::red, Qt::SolidLine, 1);
    SeventyFiveMaxHRSeries = chart_kit::MakeLineSeries("SeventyFiveMaxHRSeries", Qt::red, Qt::DashDotLine, 1);
    // The measured heart rate and both maximum lines share the left axis, so their heights can be
    // compared directly; the workload has its own scale on the right.
    chart_kit::AddSeries(*chart, HeartRateSeries, BottomAxis, leftAxis_);
    chart_kit::AddSeries(*chart, WorkloadSeries, BottomAxis, rightAxis_);
    chart_kit::AddSeries(*chart, MaxHRSeries, topAxis, leftAxis_);
    chart_kit::AddSeries(*chart, SeventyFiveMaxHRSeries, topAxis, leftAxis_);
    MaxHRSeries->setPointLabelsColor(Qt::red);
    SeventyFiveMaxHRSeries->setPointLabelsColor(Qt::red);

    TestDataChart = new QChartView(chart, TestGraphGroupBox);
    TestDataChart->setObjectName("TestDataChart");
    TestDataChart->setRenderHint(QPainter::Antialiasing);
    TestDataChart->setMinimumSize(400, 220);
    auto* layout = new QVBoxLayout(TestGraphGroupBox);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(TestDataChart);
    ChartCursors::Instance().AttachToChart(TestDataChart);
    axis_ticks::KeepLabelsReadable(chart);
    return TestGraphGroupBox;
}

QWidget* TTesvalR40TestForm::BuildBottom() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel3");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;

    auto* memoColumn = new QVBoxLayout;
    InstructionLabel = new QLabel("Instructions:", panel);
    InstructionLabel->setObjectName("InstructionLabel");
    InfoMemo = new QPlainTextEdit(panel);
    InfoMemo->setObjectName("InfoMemo");
    InfoMemo->setReadOnly(true);
    InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoColumn->addWidget(InstructionLabel);
    memoColumn->addWidget(InfoMemo, 1);
    row->addLayout(memoColumn, 1);

    auto* tableColumn = new QVBoxLayout;
    TableLabel = new QLabel("Heart Rate Progresssion:", panel);
    TableLabel->setObjectName("TableLabel");
    HrProgressStringGrid = new QTableWidget(5, 3, panel);
    HrProgressStringGrid->setObjectName("HrProgressStringGrid");
    HrProgressStringGrid->verticalHeader()->hide();
    // A row is at least 16 pixels high and grows with the font, with 2 pixels to spare.
    HrProgressStringGrid->verticalHeader()->setDefaultSectionSize(
        std::max(16, HrProgressStringGrid->fontMetrics().height() + 2));
    HrProgressStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HrProgressStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HrProgressStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HrProgressStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int widths[] = {70, 64, 62};
    for (int c = 0; c < 3; ++c) HrProgressStringGrid->setColumnWidth(c, widths[c]);
    tableColumn->addWidget(TableLabel);
    tableColumn->addWidget(HrProgressStringGrid, 1);
    row->addLayout(tableColumn);

    auto* buttons = new QVBoxLayout;
    HelpButton = NamedButton("HelpButton", "Help", panel);
    CloseButton = NamedButton("CloseButton", "Close", panel);
    buttons->addStretch(1);
    buttons->addWidget(HelpButton);
    buttons->addWidget(CloseButton);
    row->addLayout(buttons);
    column->addLayout(row);

    StatusBar = new QStatusBar(panel);
    // The bar sits inside this panel, as a QDialog has no status bar of its own.
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    StatusCaption = new QLabel("Connection Status:", StatusBar);
    StatusCaption->setObjectName("StatusCaption");
    StatusCaption->setMinimumWidth(110);
    statusPanel_ = new UsbStatusPanel(StatusBar);
    StatusBar->addWidget(StatusCaption);
    StatusBar->addWidget(statusPanel_, 1);
    column->addWidget(StatusBar);
    return panel;
}

void TTesvalR40TestForm::TranslateTexts() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("TesvalR40TestForm", "Caption"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             HeartRateGroupBox, CaloriesGroupBox, AdjustedPowerGroupBox, TimeGroupBox, TestGraphGroupBox,
             InstructionLabel, TableLabel, HelpButton, CloseButton})
        TranslateControl("TesvalR40TestForm", control);
    leftAxis_->setTitleText(Q(TextCtrl::Instance().GetText("TesvalR40TestForm", "_LeftAxisTitle")));
    rightAxis_->setTitleText(Q(TextCtrl::Instance().GetText("TesvalR40TestForm", "_RightAxisTitle")));
    BottomAxis->setTitleText(Q(TextCtrl::Instance().GetText("TesvalR40TestForm", "_BottomAxisTitle")));
    StatusCaption->setText(Q(TextCtrl::Instance().GetText("TesvalR40TestForm", "_StatusBar")));
}

// The age found here also goes to the Astrand interpreter in StartTest, so it has to be set before
// a test starts.
void TTesvalR40TestForm::SetToday(double today) {
    age_ = DateTime::AgeInYears(person_.DateOfBirth, today);
    maxHr_ = PredictedMaxHr(age_);
    DrawMaxHrLines();
}

// The second point lies at a fifth of the span, 0.2 * 720 = 144, to carry the caption. The line
// then returns to 0 and runs to 720 at the same height, so the extra points do not show.
void TTesvalR40TestForm::DrawMaxHrLines() {
    const double labelAt = 0.2 * kMaxHrLineSpan;
    const double h = maxHr_;
    chart_kit::AddLine(MaxHRSeries, {{0, h}, {labelAt, h}, {0, h}, {kMaxHrLineSpan, h}}, 1,
            TextCtrl::Instance().GetText("TesvalR40TestForm", "_MaxHR"));
    // For a predicted maximum of 180 this line lies at 135.
    const double q = 0.75 * h;
    chart_kit::AddLine(SeventyFiveMaxHRSeries, {{0, q}, {labelAt, q}, {0, q}, {kMaxHrLineSpan, q}}, 1,
            TextCtrl::Instance().GetText("TesvalR40TestForm", "_75MaxHR"));
}

// Turns a newly opened device into a running source of frames: the retries stop, connected_ is set
// and the one-second tick begins. The callbacks only queue their work, because they come from the
// reader's thread and widgets may be touched only in the window's own.
void TTesvalR40TestForm::StartReading() {
    StartTimer->stop();
    connected_ = true;
    QPointer<TTesvalR40TestForm> self(this);
    reader_->Start(
        [self](dataPacket packet, std::string status) {
            QMetaObject::invokeMethod(
                self,
                [self, packet = std::move(packet), status = std::move(status)] {
                    // Tested again on delivery, since the window may have gone between queueing
                    // and now.
                    if (self) RunGuarded([&] { self->OnDataPacket(packet, status); });
                },
                Qt::QueuedConnection);
        },
        [self](std::string status) {
            QMetaObject::invokeMethod(
                self,
                [self, status = std::move(status)] {
                    if (self) RunGuarded([&] { self->OnUsbStatus(status); });
                },
                Qt::QueuedConnection);
        });
    TestTimer->start();
}

// Tries to open the device once per tick until it succeeds. Failures show only in the status bar;
// a box here would come back every two seconds while the device stays in error.
void TTesvalR40TestForm::StartTimerTimer() {
    SetStatusText(reader_->Status());
    // Covers a tick that was already due when the connection was made; opening the device a second
    // time is thereby avoided.
    if (connected_) {
        StartTimer->stop();
        return;
    }
    try {
        if (reader_->OpenDevice(0)) {
            StartReading();
            SetStatusText(reader_->Status());
        }
    } catch (const W375_Ctrl::EInitializing&) {
        SetStatusText(TextCtrl::Instance().GetText("TesvalR40TestForm", "_ErrorInitializing"));
    }
}

void TTesvalR40TestForm::OnUsbStatus(const std::string& status) { SetStatusText(status); }

// Only a change of status has an effect, so a status repeated with each frame does not start its
// actions again. The meaning is found by comparing with the translated texts, which works because
// the reader reports those same texts; the symbol follows from the match, and a text that matches
// none gets Other.
void TTesvalR40TestForm::SetStatusText(const std::string& text) {
    if (text == statusText_) return;
    statusText_ = text;
    const auto is = [&text](const std::string& key) { return text == key; };
    UsbStatusPanel::Symbol symbol = UsbStatusPanel::Other;
    if (is(TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbNotConnected")) ||
        is(TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbClosed"))) {
        symbol = UsbStatusPanel::NoDevice;
    } else if (is(TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbReady")) ||
               is(TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbReinitializing")) ||
               is(TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbInitializing"))) {
        symbol = UsbStatusPanel::DeviceReady;
    }
    statusPanel_->Show(symbol, Q(text));
    const bool waiting = is(TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbWaiting"));
    // The data stopped: no frame after the pause decides what a frame before it was.
    if (symbol != UsbStatusPanel::Other || waiting) frameSteps_.DropHeld();
    // A lost or newly prepared device, or a pause in the data during a manual test, may mean that
    // this test is over. A pause at other times brings back the text on how to start.
    if (symbol != UsbStatusPanel::Other || (waiting && RunningKind("Manual") && manual_))
        EndManualTestIfOver();
    else if (waiting)
        ShowInfo(TextCtrl::Instance().GetText("TesvalR40TestForm", "_StartInfo"));
}

// A manual test has no end of its own: it ends when the data stop or the device goes.
void TTesvalR40TestForm::EndManualTestIfOver() {
    // finishing_ is checked because status changes still arrive while the end dialog is open;
    // without it a second FinishTest could start inside the first.
    if (!RunningKind("Manual") || !manual_ || finishing_) return;
    // The data may stop before the tick after the last frame: that frame is a sample of the test too.
    TestTimerTimer();
    // A manual test needs ten samples to be finished and stored. With nine, nothing happens here
    // and the test remains open.
    if (manual_->SampleCount() >= 10) FinishTest();
}

// Handles one frame in the window's thread: readings and status first, which are shown for any
// frame, then the recording, which takes only what frameSteps_ lets through.
void TTesvalR40TestForm::OnDataPacket(const dataPacket& packet, const std::string& status) {
    ++framesSeen_;
    const bool reading = usb_frame::HoldsReading(packet);
    // A frame without a reading leaves the newest real one in place, for NewestWorkload and
    // NewestKcal to fall back on.
    if (reading) newest_ = packet;
    // A change of status can finish a manual test within this call, dialog and store included, so
    // the flags below are tested only afterwards.
    SetStatusText(status);
    if (reading) {
        live_heart_rate::Show(*HeartRateLabel, packet.heartRate);
        AdjustedWorkloadLabel->setText(Q(r40_display::WorkloadText(packet.workload)));
    } else {
        live_heart_rate::ShowNone(*HeartRateLabel);
        AdjustedWorkloadLabel->setText("-");
    }
    CaloriesLabel->setText(Q(Format::Fixed(packet.kcal, 1)));
    seconds_ = TestSeconds(packet);
    TimeLabel->setText(Q(Format::DateTimeWith(packet.testTime, "mm:ss")));
    // While the end dialog is open a new start must not replace the test being stored.
    if (ended_ || finishing_) {
        frameSteps_.DropHeld();
        return;
    }
    // One packet can yield several frames, since a frame held back earlier may be released by the
    // one that follows. They are taken in the order given.
    for (const R40FrameTake& take : frameSteps_.Take(packet, started_, currentTestKind_)) {
        if (take.step == R40FrameStep::Start || take.step == R40FrameStep::NewKind ||
            take.step == R40FrameStep::Sample) {
            // Frames reach the window faster than its tick after a stall or in a burst, and held frames
            // join together: the second before is handed on first, so each is a sample of its own.
            TestTimerTimer();
            if (ended_ || finishing_) {
                frameSteps_.DropHeld();
                return;
            }
            // That second ended the test: what would have joined it has no test left to join.
            if (!started_ && take.step != R40FrameStep::Start) continue;
        }
        // Reached with the sample before already interpreted, so currentSample_ may be
        // overwritten.
        TakeFrame(take.frame, take.step);
    }
}

// Carries out the step chosen for a frame. AskForStart, NoSample and HeldBack leave the recording
// untouched; the other three end with the frame as the current sample. Interpretation does not
// happen here but in the next call of TestTimerTimer.
void TTesvalR40TestForm::TakeFrame(const dataPacket& frame, R40FrameStep step) {
    switch (step) {
        case R40FrameStep::AskForStart:
            ShowInfo(TextCtrl::Instance().GetText("TesvalR40TestForm", "_StartFromBeginning"));
            return;
        case R40FrameStep::NoSample:
        case R40FrameStep::HeldBack: return;
        case R40FrameStep::Start:
            started_ = true;
            packets_.clear();
            // No real second is -1, so a grid row at second 0 of the new test is not mistaken for
            // a repeat of the old one.
            lastGridSecond_ = -1;
            // No second of the new test has reached an interpreter yet, its second 0 neither.
            lastSample_.Second = -1;
            StartTest(frame);
            break;
        // Changes interpreter, curves and grid, but keeps the frames collected so far in packets_,
        // which only Start clears.
        case R40FrameStep::NewKind: StartTest(frame); break;
        case R40FrameStep::Sample: break;
    }
    const int second = TestSeconds(frame);
    // A single beep confirms that the recording has begun.
    if (second == 1) Beeper::Instance().Beep();
    // A frame supplies only the second and the heart rate of a sample; the other three values
    // start at 0.
    currentSample_ = {second, frame.heartRate, 0, 0, 0};
    // Stored together with currentSample_, so that NewestWorkload and NewestKcal belong to the
    // sample being interpreted next.
    packets_.push_back(frame);
    PlotSample(frame);
}

// A new test, or the same kind started again: everything of the one before goes.
void TTesvalR40TestForm::StartTest(const dataPacket& packet) {
    currentTestKind_ = packet.testKind;
    setWindowTitle(Q(FormatText(TextCtrl::Instance().GetText("TesvalR40TestForm", "_Caption"),
                                {packet.testKind, person_.LastName, person_.FirstName})));
    // At most one interpreter may exist, because Interpreter returns the first it finds. The old
    // ones go even when the new kind is unknown.
    astrand_.reset();
    ymca_.reset();
    manual_.reset();
    HeartRateSeries->clear();
    WorkloadSeries->clear();
    ResetHrGrid();
    // Anything but \"M\", an empty value included, counts as a woman.
    const int women = person_.Sex != "M" ? 1 : 0;
    if (RunningKind("Astrand")) {
        astrand_ = std::make_unique<TesvalR40AstrandTest>(women, age_);
        ShowInfo(TextCtrl::Instance().GetText("TesvalR40TestForm", "_AstrandStarted"));
        BottomAxis->setMax(380);
    } else if (RunningKind("YMCA")) {
        ymca_ = std::make_unique<TesvalR40YmcaTest>(women);
        ShowInfo(TextCtrl::Instance().GetText("TesvalR40TestForm", "_YmcaStarted"));
        ShowWaiting();
        BottomAxis->setMax(600);
    } else if (RunningKind("Manual")) {
        manual_ = std::make_unique<TesvalR40ManualTest>(women);
        ShowInfo(TextCtrl::Instance().GetText("TesvalR40TestForm", "_ManualStarted"));
        ShowWaiting();
        BottomAxis->setMax(720);
    } else {
        // An unknown kind gets no interpreter: its frames are still plotted and collected, but no
        // instructions, grid rows or end come from them.
        return;
    }
    ++interpretersMade_;
}

// Shown until the next frame's status; not acted on, since it is no news from the reader.
void TTesvalR40TestForm::ShowWaiting() {
    // As the text is remembered, a waiting status that comes next counts as unchanged and cannot
    // end the manual test just begun.
    statusText_ = TextCtrl::Instance().GetText("TesvalR40TestForm", "_UsbWaiting");
    statusPanel_->Show(UsbStatusPanel::Other, Q(statusText_));
}

void TTesvalR40TestForm::PlotSample(const dataPacket& packet) {
    const int second = TestSeconds(packet);
    // A heart rate that yields no point is left out of the curve, while the workload is plotted
    // for every sample.
    if (const auto point = live_heart_rate::CurvePoint(second, packet.heartRate))
        HeartRateSeries->append(*point);
    WorkloadSeries->append(second, packet.workload);
}

// Null until a test of a known kind has started. The interpreter outlives its test, since SaveTest
// needs it, so its presence alone does not mean that a test is running.
TesvalR40Test* TTesvalR40TestForm::Interpreter() const {
    if (astrand_) return astrand_.get();
    if (ymca_) return ymca_.get();
    return manual_.get();
}

// Prefers the last frame of the recording to the newest frame seen, so later frames outside the
// test do not alter its values. Without either the result is 0.
float TTesvalR40TestForm::NewestWorkload() const {
    if (!packets_.empty()) return packets_.back().workload;
    return newest_ ? newest_->workload : 0.0f;
}

float TTesvalR40TestForm::NewestKcal() const {
    if (!packets_.empty()) return packets_.back().kcal;
    return newest_ ? newest_->kcal : 0.0f;
}

// Gives the current sample to the interpreter and acts on the answer. Besides the timer,
// OnDataPacket calls it before taking a new sample and EndManualTestIfOver before counting them,
// so it must do nothing when there is no new second.
void TTesvalR40TestForm::TestTimerTimer() {
    TesvalR40Test* interpreter = Interpreter();
    if (interpreter && !started_) return;
    // A failed Astrand test keeps its interpreter until the next StartTest; no more samples may
    // reach it.
    if (astrand_ && astrand_->Failed()) return;
    // Makes extra calls harmless: a second already handed on is not interpreted twice.
    if (lastSample_.Second == currentSample_.Second) return;
    std::string message;
    bool newRow = false;
    // Converts watts to kpm/min with the factor 6 and drops the fraction: 75.5 W gives 453. The
    // manual test below gets whole watts instead, here 75.
    const auto kpm = static_cast<int>(std::trunc(NewestWorkload() * 6.0));
    // Shared by the paths below. It marks the sample as done before writing the message and the
    // row, and it runs before a dialog or box opens, so the last line of the test is visible
    // behind it.
    const auto showStep = [&] {
        lastSample_ = currentSample_;
        if (!message.empty()) AddInfoLine(message);
        if (newRow) AddHrGridRow(currentSample_.Second, currentSample_.HeartRate);
    };
    if (RunningKind("Astrand") && astrand_) {
        const bool done = astrand_->ProcessSample(currentSample_, message, newRow, kpm);
        if (done && !astrand_->Failed()) {
            // Set before the dialog opens, because frames keep arriving while it is up;
            // OnDataPacket drops them as long as this flag stands.
            ended_ = true;
            showStep();
            started_ = false;
            FinishTest();
            ended_ = false;
            return;
        }
        // A failed test is reported but never stored. The window stays open and can take a new
        // start once ended_ is cleared.
        if (astrand_->Failed()) {
            ended_ = true;
            started_ = false;
            showStep();
            UserPrompts::Instance().ShowMessage(
                TextCtrl::Instance().GetText("TesvalR40TestForm", "_TestFailed"));
            ended_ = false;
            return;
        }
    } else if (RunningKind("YMCA") && ymca_) {
        if (ymca_->ProcessSample(currentSample_, message, newRow, kpm)) {
            ended_ = true;
            started_ = false;
            showStep();
            FinishTest();
            ended_ = false;
            return;
        }
    } else if (RunningKind("Manual") && manual_) {
        // The result is not used, as a manual test does not end through its samples but through
        // EndManualTestIfOver.
        manual_->ProcessSample(currentSample_, message, newRow,
                               static_cast<int>(std::trunc(NewestWorkload())));
    }
    showStep();
}

void TTesvalR40TestForm::ShowInfo(const std::string& text) { InfoMemo->setPlainText(Q(text)); }

void TTesvalR40TestForm::AddInfoLine(const std::string& text) { InfoMemo->appendPlainText(Q(text)); }

// Empties the grid and gives it six rows counted with the header, five of them for data. Columns
// are fitted to the translated headers first, and the minimum width is then summed from columns,
// frame and scroll bar so that no column is cut off.
void TTesvalR40TestForm::ResetHrGrid() {
    HrProgressStringGrid->clearContents();
    grid_cells::SetRowCount(*HrProgressStringGrid, 6);
    grid_cells::SetCell(*HrProgressStringGrid, 0, 0,
                        TextCtrl::Instance().GetText("TesvalR40TestForm", "_Time"));
    grid_cells::SetCell(*HrProgressStringGrid, 1, 0,
                        TextCtrl::Instance().GetText("TesvalR40TestForm", "_HR"));
    grid_cells::SetCell(*HrProgressStringGrid, 2, 0,
                        TextCtrl::Instance().GetText("TesvalR40TestForm", "_Change"));
    grid_cells::FitHeaderWidths(*HrProgressStringGrid);
    int width = 2 * HrProgressStringGrid->frameWidth() +
                HrProgressStringGrid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < HrProgressStringGrid->columnCount(); ++c)
        width += HrProgressStringGrid->columnWidth(c);
    HrProgressStringGrid->setMinimumWidth(width);
    HrProgressStringGrid->scrollToTop();
    // Row 0 is the header in this counting, so the first data row is 1.
    gridRow_ = 1;
}

// Adds one line with time, heart rate and the change against the line above, and scrolls to it.
void TTesvalR40TestForm::AddHrGridRow(int second, int heartRate) {
    if (second == lastGridSecond_) return;
    lastGridSecond_ = second;
    // The five prepared rows are used first; the sixth entry finds gridRow_ at 6 and enlarges the
    // grid to 7, header included.
    if (gridRow_ >= grid_cells::RowCount(*HrProgressStringGrid))
        grid_cells::SetRowCount(*HrProgressStringGrid, gridRow_ + 1);
    // A heart rate of 0 was not read: the row shows the dash, and so does every change against it.
    int before = 0;
    // The first line has none above it and is compared with the first frame of the test. Later
    // ones read the heart rate back from the cell above, where a dash does not parse and becomes
    // 0.
    if (gridRow_ == 1) {
        if (!packets_.empty()) before = packets_.front().heartRate;
    } else {
        const auto above = Format::ParseInt(grid_cells::Cell(*HrProgressStringGrid, 1, gridRow_ - 1));
        before = static_cast<int>(above.value_or(0));
    }
    const std::optional<int> change = r40_display::HeartRateChange(heartRate, before);
    const std::string cells[] = {r40_display::GridTime(second), analyze_frame::HeartRateText(heartRate),
                                 r40_display::ChangeText(change)};
    // A rise is shown in red and a fall in green; no change, or one that can't be given, stays
    // black.
    const int sign = change.value_or(0);
    const QColor changeColour = sign > 0 ? Qt::red : sign < 0 ? QColor(0, 128, 0) : Qt::black;
    const QColor colours[] = {Qt::black, Qt::red, changeColour};
    for (int c = 0; c < 3; ++c) {
        // The helper takes column before row and counts the header, while the table's own item
        // call takes row before column and does not: gridRow_ 1 is item row 0.
        grid_cells::SetCell(*HrProgressStringGrid, c, gridRow_, cells[c]);
        QTableWidgetItem* item = HrProgressStringGrid->item(gridRow_ - 1, c);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(colours[c]);
        item->setBackground(Qt::white);
    }
    HrProgressStringGrid->scrollToItem(HrProgressStringGrid->item(gridRow_ - 1, 0));
    ++gridRow_;
}

// Runs the end of a test in a fixed order: stop, ask for supervisor and remarks, store, open the
// analysis, close. The test data must stay unchanged throughout, which finishing_ ensures by
// making OnDataPacket drop frames.
void TTesvalR40TestForm::FinishTest() {
    // Cleared before the dialog opens, so timer ticks during it return at once and the close guard
    // no longer sees a running test.
    started_ = false;
    finishing_ = true;
    ShowInfo(TextCtrl::Instance().GetText("TesvalR40TestForm", "_TestSuccesfull"));
    {
        TNewTestInfoForm dialog(this);
        // The calories go into the remarks here because the Astrand and YMCA stores take no such
        // value; the manual store receives it as an argument.
        if ((RunningKind("Astrand") && astrand_) || (RunningKind("YMCA") && ymca_))
            dialog.PresetAdditionalInfo(
                Q(TextCtrl::Instance().GetText("TesvalR40TestForm", "_CaloriesConsumed") +
                  Format::Fixed(NewestKcal(), 1) + " KCal"));
        // The dialog's result is not looked at: the test is stored however the dialog was closed.
        runDialog_(dialog);
        supervisor_ = dialog.Supervisor().toStdString();
        additionalInfo_ = dialog.AdditionalInfo().toStdString();
    }
    TesvalR40Test::Saved saved;
    try {
        saved = SaveTest();
    } catch (const std::exception& e) {
        // The window takes the next test instead of staying stuck in this end.
        finishing_ = false;
        ended_ = false;
        UserPrompts::Instance().ShowMessage(e.what());
        return;
    }
    // A store that reports failure leaves finishing_ set. The window stays open and takes no new
    // test, and its data are kept for StoreAgain.
    if (!EndStore(saved)) return;
    // saved_ is true by now, so the close guard does not ask about an unstored test.
    done(QDialog::Accepted);
    finishing_ = false;
}

// Common end of the first store and of a repeated one. Success opens the analysis; failure is
// shown through the main window if there is one, else as a plain prompt. The return value tells
// whether the test is stored.
bool TTesvalR40TestForm::EndStore(const TesvalR40Test::Saved& saved) {
    saved_ = saved.stored;
    if (saved_) {
        OpenAnalysis(saved);
        return true;
    }
    const std::string text = TextCtrl::Instance().GetText("TesvalR40TestForm", "_TestSaveFailed");
    if (mainWindow_)
        mainWindow_->Ui().ShowError(text);
    else
        UserPrompts::Instance().ShowMessage(text);
    return false;
}

// Called by the close guard for a test that could not be stored. It uses the supervisor and
// remarks kept from the first attempt, so no dialog is shown again. On failure, reported or
// thrown, finishing_ stays set and a further attempt remains possible.
bool TTesvalR40TestForm::StoreAgain() {
    try {
        if (!EndStore(SaveTest())) return false;
    } catch (const std::exception& e) {
        UserPrompts::Instance().ShowMessage(e.what());
        return false;
    }
    finishing_ = false;
    return true;
}

// Passes the store to the interpreter that watched the test, along with what only the window
// knows. With no interpreter for the current kind, a default result is returned and nothing is
// written.
TesvalR40Test::Saved TTesvalR40TestForm::SaveTest() {
    CIxoBDataManager& manager = *GetDataManager();
    if (RunningKind("YMCA") && ymca_)
        return ymca_->SaveTest(person_, maxHr_, supervisor_, additionalInfo_, manager);
    if (RunningKind("Astrand") && astrand_)
        return astrand_->SaveTest(person_, maxHr_, supervisor_, additionalInfo_, manager);
    if (RunningKind("Manual") && manual_)
        return manual_->SaveTest(person_, maxHr_, supervisor_, additionalInfo_, NewestKcal(), manager);
    return {};
}

void TTesvalR40TestForm::OpenAnalysis(const TesvalR40Test::Saved& saved) {
    const TestIds ids{static_cast<int>(saved.kind), saved.personId, saved.testId};
    // The R40E's own manual test opens the older manual analysis, which is always metric.
    const bool olderManual = saved.kind == TestKind::Manual;
    // Metric units are used for the older manual window in any case and for the others when the
    // settings say so.
    QWidget* window =
        analysis_openers::ShowBelow(olderManual ? AnalysisWindow::OlderManual : AnalysisWindowOf(saved.kind),
                                    ids, olderManual || Settings::Instance().GetSI() == 1, mainWindow_);
    // The test is stored; a window that cannot open is no failed store.
    if (!window) CIxoConsoleLogger::Instance().Write("The analysis of the stored test could not be opened.");
}

void TTesvalR40TestForm::HelpButtonClick() {
    TTesvalR40TestHelpForm help(this);
    runDialog_(help);
}

// An unstored test is asked about first; if it may not go, the window stays open. A running test
// is left to the guard that the constructor installed.
void TTesvalR40TestForm::CloseButtonClick() {
    if (closeGuard_->UnstoredTestMayGo()) reject();
}
