/*
 * Runs an anaerobic test on screen: it builds the window, makes the controller and turns the
 * controller's messages into instructions, button states, beeps and chart points. A state message
 * picks a Show method, which sets up the window for that state. Data messages just store the
 * latest cadence and heart rate, and the display timer draws them at its own pace. Between bouts
 * the rest timer counts down and then asks the controller for the next bout, with boutIndex_
 * marking the current one. The window has to be registered as the open sink from before the
 * controller is made until it is gone.
 */
#include "anaerobic/run/ui/ZorqTestForm.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "anaerobic/run/ZorqTestController.h"
#include "base/Beeper.h"
#include "base/FormatSettings.h"
#include "base/IxoConversions.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/AxisTicks.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "config/RunMagnetCount.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoPerson.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/RunWindowParts.h"

namespace {

constexpr const char* kRunSection = "TesvalZorqTestForm";
// RestTimerTimer takes one second off restLeft_ per tick, so this period must stay at one second.
constexpr int kRestTickMs = 1000;
// Only the chart manager's starting value; the constructor replaces it with displayInterval_
// through SetInterval.
constexpr int kChartDesignInterval = 200;
constexpr int kAnalysisOffset = 80;

QString RunQText(const std::string& text) { return QString::fromStdString(text); }

QLabel* ValueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel("-", parent);
    label->setObjectName(name);
    return label;
}

// The four live boxes share the panel's width equally, placed by the window's
// own rule; the panel never gets narrower than the widest box needs four times.
class ZorqTopPanel : public QWidget {
public:
    explicit ZorqTopPanel(QWidget* parent) : QWidget(parent) { setObjectName("TopPanel"); }
    // The entries start as null and both the size hint and resizeEvent dereference them, so the
    // boxes must be set before the panel is first measured or resized. Box i takes place i of the
    // computed layout.
    void SetBoxes(std::array<QWidget*, 4> boxes) { boxes_ = boxes; }

    QSize minimumSizeHint() const override {
        // A default QSize is invalid (-1 by -1), so the first expandedTo simply takes over the
        // first box's size.
        QSize box;
        // Both hints count, so a box is never planned smaller than either. With a widest box of
        // 120 the panel asks for 120 * 4 + 45 = 525, and (525 - 45) / 4 gives the 120 back. The 8
        // added to the height are the 4 pixels that resizeEvent leaves free above and below.
        for (QWidget* w : boxes_) box = box.expandedTo(w->minimumSizeHint()).expandedTo(w->sizeHint());
        // (W - 45) / 4 >= the box's width.
        return {box.width() * 4 + 45, box.height() + 8};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    // The panel has no layout object, so this is the one place where the boxes get their geometry;
    // a change of width or height has to pass through here.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const auto places = zorq_run_display::TopPanelBoxes(width());
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            boxes_[i]->setGeometry(places[i].left, 4, places[i].width, height() - 8);
    }

private:
    std::array<QWidget*, 4> boxes_{};
};

// Instructions never hold the focus: it moves on to the live boxes.
class ZorqInfoMemo : public QPlainTextEdit {
public:
    // The next widget is not owned and must outlive the memo's last focus event; here it is the
    // speed box of the same window.
    ZorqInfoMemo(QWidget* parent, QWidget* next) : QPlainTextEdit(parent), next_(next) {}

protected:
    // The base class finishes its own focus handling first, then the focus moves on. The target
    // must not hand the focus back, or the two would pass it to each other without end.
    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        next_->setFocus();
    }

private:
    QWidget* next_;
};

QLabel* BigValue(const char* name, QWidget* parent) {
    auto* label = ValueLabel(name, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// The build order matters: the top panel comes before the info memo, which needs rpmBox_, and the
// chart box comes before SetInterval, which needs chartManager_. The controller comes after all
// widgets, because the handlers it can reach through the open sink use them.
TTesvalZorqTestForm::TTesvalZorqTestForm(QWidget* owner, const CIxoTesvalZorqTestSettings& settings,
                                         const CIxoTesvalZorqProtocol& protocol, bool siUnits, int startType,
                                         CIxoPerson& person, CIxoBDataManager& data,
                                         MainWindowAccess* mainWindow, CIxoTimer::Clock clock)
    : QDialog(owner),
      settings_(settings),
      protocol_(protocol),
      siUnits_(siUnits),
      startType_(startType),
      person_(person),
      mainWindow_(mainWindow),
      clock_(std::move(clock)),
      displayInterval_(zorq_run_display::DisplayIntervalMs(Settings::Instance().SamplingVariable)),
      cadenceMean_(RunMagnetCount(Settings::Instance().SamplingVariable)) {
    setObjectName(kRunSection);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* left = new QVBoxLayout;
    left->addWidget(BuildProtocolBox(), 1);
    left->addWidget(BuildPersonBox());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildTopPanel());
    right->addWidget(BuildChartBox(), 1);
    auto* infoBox = new QGroupBox("Info", this);
    infoBox->setObjectName("InfoMemoGroupBox");
    // Takes rpmBox_ as the next focus holder, so BuildTopPanel must already have run.
    infoMemo_ = new ZorqInfoMemo(infoBox, rpmBox_);
    infoMemo_->setObjectName("InfoMemo");
    infoMemo_->setReadOnly(true);
    infoMemo_->setMinimumHeight(70);
    (new QVBoxLayout(infoBox))->addWidget(infoMemo_);
    start_ = NamedButton("StartBitBtn", "Start", this);
    stop_ = NamedButton("StopBitBtn", "Stop", this);
    analysis_ = NamedButton("AnalysisBitBtn", "Analysis", this);
    help_ = NamedButton("HelpBitBtn", "Help", this);
    auto* buttons = new QGridLayout;
    buttons->addWidget(start_, 0, 0);
    buttons->addWidget(stop_, 0, 1);
    buttons->addWidget(analysis_, 1, 0);
    buttons->addWidget(help_, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(infoBox, 1);
    bottom->addLayout(buttons);
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(start_, &QPushButton::clicked, this, Guarded(this, &TTesvalZorqTestForm::StartBitBtnClick));
    connect(stop_, &QPushButton::clicked, this, Guarded(this, &TTesvalZorqTestForm::StopBitBtnClick));
    connect(analysis_, &QPushButton::clicked, this, Guarded(this, &TTesvalZorqTestForm::AnalysisBitBtnClick));
    connect(help_, &QPushButton::clicked, this, Guarded(this, &TTesvalZorqTestForm::HelpBitBtnClick));
    // Counts the rest between bouts. It is resumed only by ShowBoutFinished, and its being
    // unpaused is also how the close guard below recognises a rest.
    restTimer_ = std::make_unique<CIxoTimerDriver>(
        true, [this] { RunGuarded([this] { RestTimerTimer(); }); }, kRestTickMs, this, clock_);
    // Redraws cadence and chart from the stored values. ShowArmed and ShowRunning resume it; the
    // end of the test, a stopped bout or an interrupted one pauses it.
    displayTimer_ = std::make_unique<CIxoTimerDriver>(
        true, [this] { RunGuarded([this] { DataUpdatingTimerTimer(); }); }, displayInterval_, this, clock_);
    chartManager_->SetInterval(displayInterval_);

    // Must come before the two Show calls below: they overwrite some of the translated texts, such
    // as the protocol's name and the brake weight title in pounds.
    Translate();
    // The view and user interface the controller makes bind to the open window.
    previousOpen_ = ZorqRunWindowSink::Open();
    // The sink that was open before is kept in previousOpen_ so that the destructor can put it
    // back.
    ZorqRunWindowSink::SetOpen(this);
    controller_ = std::make_unique<ZorqTestController>(person_, startType_, settings_, protocol_, data);
    ShowBrakeWeight(0);
    ShowProtocolAndPerson();
    stop_->setEnabled(false);
    analysis_->setEnabled(false);
    // The rest between bouts belongs to the running test: its done bouts are stored only at the end.
    closeGuard_ = &run_window_parts::KeepRunningTestOpen(
        *this, TextCtrl::Instance().GetText("TesvalZorqTestForm", "_StopRunningTest"),
        [this] {
            // During a rest the last state message was Finished, so the state alone would let the
            // window close between two bouts; the running rest timer covers that gap.
            const ZorqTestState state = controller_->State();
            return state == Armed || state == Running || !restTimer_->IsPaused();
        },
        [this] { StopBitBtnClick(); });
    // Separate from the running test: this covers a finished test that the controller still
    // reports as unstored, and gives the guard a way to try storing it again.
    closeGuard_->KeepUnstoredTest([this] { return controller_->Unstored(); },
                                  [this] { return controller_->StoreAgain(); });
}

// The timers go quiet first because their callbacks use the controller and the widgets. The
// controller is then destroyed while this window is still the registered sink, and only after that
// does the earlier sink return. The child widgets are still there throughout, as the QDialog base
// deletes them later.
TTesvalZorqTestForm::~TTesvalZorqTestForm() {
    beepDelay_.reset();
    restTimer_->Stop();
    displayTimer_->Stop();
    controller_.reset();
    ZorqRunWindowSink::SetOpen(previousOpen_);
}

QGroupBox* TTesvalZorqTestForm::BuildProtocolBox() {
    auto* box = new QGroupBox("Protocol Information", this);
    box->setObjectName("ProtocolGroupBox");
    protocolLabel_ = ValueLabel("ProtocolLabel", box);
    QFont bold = protocolLabel_->font();
    bold.setBold(true);
    protocolLabel_->setFont(bold);
    startTypeLabel_ = ValueLabel("StartTypeLabel", box);
    startTypeLabel_->setWordWrap(true);
    boutsLabel_ = ValueLabel("BoutsLabel", box);
    boutDurationLabel_ = ValueLabel("BoutDurationLabel", box);
    restTimeLabel_ = ValueLabel("RestTimeLabel", box);
    restWithoutTextLabel_ = NamedLabel("RestWithoutTextLabel", "Rest without pedaling", box);
    restPedalingLabel_ = ValueLabel("RestPedalingLabel", box);
    // The two rest pedaling labels stay hidden unless ShowProtocolAndPerson finds start type 3.
    restWithoutTextLabel_->hide();
    restPedalingLabel_->hide();
    boutList_ = new QTreeWidget(box);
    boutList_->setObjectName("BoutListView");
    boutList_->setColumnCount(3);
    boutList_->setRootIsDecorated(false);
    boutList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    boutList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    boutList_->setMinimumHeight(110);
    // A bout's status grows from "-" to its result while the test runs.
    KeepColumnsWhole(*boutList_);

    auto* grid = new QGridLayout(box);
    grid->addWidget(protocolLabel_, 0, 0, 1, 2);
    grid->addWidget(startTypeLabel_, 1, 0, 1, 2);
    AddNamedRow(grid, 2, "BoutsTextLabel", "Number of Bouts:", boutsLabel_, box);
    AddNamedRow(grid, 3, "DurationTextLabel", "Bout Duration [s]:", boutDurationLabel_, box);
    AddNamedRow(grid, 4, "RestTextLabel", "Rest Time [s]:", restTimeLabel_, box);
    grid->addWidget(restWithoutTextLabel_, 5, 0);
    grid->addWidget(restPedalingLabel_, 5, 1);
    grid->addWidget(boutList_, 6, 0, 1, 2);
    grid->setRowStretch(6, 1);
    return box;
}

QGroupBox* TTesvalZorqTestForm::BuildPersonBox() {
    auto* box = new QGroupBox("Person Information", this);
    box->setObjectName("PersonInformationGroupBox");
    personWeightLabel_ = ValueLabel("PersonWeightLabel", box);
    seatHeightLabel_ = ValueLabel("LastTestLabel", box);
    startFootLabel_ = ValueLabel("StartFootLabel", box);
    auto* grid = new QGridLayout(box);
    AddNamedRow(grid, 0, "PersonWeightTextLabel", "Person Weight [kg]:", personWeightLabel_, box);
    AddNamedRow(grid, 1, "SeatHeightTextLabel", "Seat Height:", seatHeightLabel_, box);
    AddNamedRow(grid, 2, "StartFootTextLabel", "Start Foot:", startFootLabel_, box);
    return box;
}

// Builds the four live boxes and leaves their placing to ZorqTopPanel, which is why they get no
// common layout here.
QWidget* TTesvalZorqTestForm::BuildTopPanel() {
    auto* panel = new ZorqTopPanel(this);
    topPanel_ = panel;
    const auto box = [&](const char* name, const char* caption, QLabel* value) {
        auto* group = new QGroupBox(caption, panel);
        group->setObjectName(name);
        // A plain group box takes no focus by default; with this policy rpmBox_ can hold the focus
        // that ZorqInfoMemo passes on.
        group->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(group);
        // The pulse box passes null and gets no value label: the heart rate is shown only as a
        // line in the chart.
        if (value) layout->addWidget(value);
        group->setMinimumHeight(70);
        return group;
    };
    // The labels are made on the panel because their boxes do not exist yet; they move into them
    // afterwards.
    rpmLabel_ = BigValue("RpmLabel", panel);
    brakeWeightLabel_ = BigValue("BrakeWeightLabel", panel);
    timeLabel_ = BigValue("TimeLabel", panel);
    rpmBox_ = box("RpmGroupBox", "Speed [Rpm]", rpmLabel_);
    pulseBox_ = box("PulseGroupBox", "", nullptr);
    brakeWeightBox_ = box("BrakeWeightGroupBox", "Brake Weight [kg]", brakeWeightLabel_);
    timeBox_ = box("TimeGroupBox", "Time [m:s]", timeLabel_);
    rpmLabel_->setParent(rpmBox_);
    brakeWeightLabel_->setParent(brakeWeightBox_);
    timeLabel_->setParent(timeBox_);
    panel->SetBoxes({rpmBox_, pulseBox_, brakeWeightBox_, timeBox_});
    // The height is fixed so that spare vertical space goes to the chart box, which is added with
    // a stretch of 1.
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return panel;
}

QGroupBox* TTesvalZorqTestForm::BuildChartBox() {
    auto* box = new QGroupBox("Test Graph", this);
    box->setObjectName("TestGraphGroupBox");
    chart_ = new QChart;
    chart_->setObjectName("TestDataChart");
    chart_->legend()->hide();
    auto* bottom = new QValueAxis;
    // Dynamic ticks count from the anchor and not from the visible edge, so the labels stay on 0,
    // 5, 10 and so on even when the user zooms into a part of the time axis.
    bottom->setTickType(QValueAxis::TicksDynamic);
    bottom->setTickAnchor(0);
    bottom->setTickInterval(5);
    bottom->setLabelFormat("%d");
    auto* left = new QValueAxis;
    // With ticks anchored at 0 and 20 apart, this range shows labels at 20, 40 and so on up to
    // 240, twelve in all. Cadence and heart rate share this axis.
    left->setRange(20, 240);
    left->setTickType(QValueAxis::TicksDynamic);
    left->setTickAnchor(0);
    // Every 20 rpm: at a sprint's height, labels every 10 would overlap.
    left->setTickInterval(20);
    left->setLabelFormat("%d");
    chart_->addAxis(bottom, Qt::AlignBottom);
    chart_->addAxis(left, Qt::AlignLeft);
    auto* rpm = chart_kit::MakeLineSeries("RpmSeries", Qt::green);
    auto* hr = chart_kit::MakeLineSeries("HRSeries", Qt::red, Qt::SolidLine, 1);
    chart_kit::AddSeries(*chart_, rpm, bottom, left);
    chart_kit::AddSeries(*chart_, hr, bottom, left);
    axis_ticks::KeepLabelsReadable(chart_);
    auto* view = new QChartView(chart_, box);
    view->setRubberBand(QChartView::HorizontalRubberBand);
    view->setMinimumSize(420, 300);

    // Sits above the chart and is visible only while a rest is counted down: ShowBoutFinished
    // shows it, and RestTimerTimer or StopBitBtnClick hides it.
    restPanel_ = new QWidget(box);
    restPanel_->setObjectName("RestPanel");
    auto* restLayout = new QHBoxLayout(restPanel_);
    auto* restLabel = NamedLabel("RestPopupLabel", "Rest ", restPanel_);
    durationLabel_ = NamedLabel("DurationLabel", "00:00", restPanel_);
    for (QLabel* label : {restLabel, durationLabel_}) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 2);
        font.setBold(true);
        label->setFont(font);
    }
    restLayout->addStretch(1);
    restLayout->addWidget(restLabel);
    restLayout->addWidget(durationLabel_);
    restLayout->addStretch(1);
    restPanel_->hide();

    // Has to exist before the first state or data display, since ShowReady, ShowRestartOffer and
    // the display timer all ask it whether the link is lost.
    linkLossNotice_ =
        new TLinkLossNotice(box, TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ConnectionLost"));

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(linkLossNotice_);
    layout->addWidget(restPanel_);
    layout->addWidget(view, 1);
    // Made last because it works on the chart, both series and both axes, which must already be
    // attached to each other.
    chartManager_ = std::make_unique<TestDataChartManager>(chart_, rpm, hr, bottom, left,
                                                           kChartDesignInterval, settings_.TestTime);
    return box;
}

// Finds the widgets by object name and skips a name it does not find, so a renamed widget loses
// its translation without any error. Keep this list in step with the names set in the Build
// methods.
void TTesvalZorqTestForm::Translate() {
    setWindowTitle(RunQText(FormatText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "Caption"),
                                       {person_.FirstName, person_.LastName})));
    for (const char* name : {"ProtocolGroupBox",
                             "ProtocolLabel",
                             "BoutsTextLabel",
                             "DurationTextLabel",
                             "RestTextLabel",
                             "RestWithoutTextLabel",
                             "PersonInformationGroupBox",
                             "PersonWeightTextLabel",
                             "SeatHeightTextLabel",
                             "StartFootTextLabel",
                             "RpmGroupBox",
                             "PulseGroupBox",
                             "BrakeWeightGroupBox",
                             "TimeGroupBox",
                             "TestGraphGroupBox",
                             "StartBitBtn",
                             "StopBitBtn",
                             "AnalysisBitBtn",
                             "HelpBitBtn",
                             "InfoMemoGroupBox",
                             "RestPopupLabel"})
        if (auto* widget = findChild<QWidget*>(name)) TranslateControl("TesvalZorqTestForm", widget);
    const auto axes = chart_->axes();
    for (QAbstractAxis* axis : axes) {
        // The chart returns its axes as one list, so the alignment tells the rpm axis from the
        // time axis.
        if (axis->alignment() == Qt::AlignLeft)
            axis->setTitleText(
                RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_LeftAxisTitle")));
        else
            axis->setTitleText(
                RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_BottomAxisTitle")));
    }
    boutList_->setHeaderLabels({RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Bout")),
                                RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_BWeight")),
                                RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Status"))});
}

// Fills the fixed facts of the test once, at construction. It reads the start type from protocol_,
// while the messages during the run use startType_; RunZorqTest passes the same value for both.
void TTesvalZorqTestForm::ShowProtocolAndPerson() {
    protocolLabel_->setText(RunQText(protocol_.Name));
    const zorq_run_display::StartTypeTexts texts{
        TextCtrl::Instance().GetText("TesvalZorqTestForm", "_FullyManual"),
        TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ManuallyDrop"),
        TextCtrl::Instance().GetText("TesvalZorqTestForm", "_FullyAutomatic"),
        TextCtrl::Instance().GetText("TesvalZorqTestForm", "_InitiallyDown")};
    startTypeLabel_->setText(
        RunQText(zorq_run_display::StartTypeText(protocol_.StartType, protocol_.RPMForAutoStart, texts)));
    if (protocol_.StartType == 3) {
        restWithoutTextLabel_->show();
        restPedalingLabel_->show();
    }
    seatHeightLabel_->setText(QString::number(settings_.SeatHeight));
    restPedalingLabel_->setText(RunQText(protocol_.RestType != 0
                                             ? TextCtrl::Instance().GetText("TesvalZorqTestForm", "_True")
                                             : TextCtrl::Instance().GetText("TesvalZorqTestForm", "_False")));
    restTimeLabel_->setText(QString::number(protocol_.RestTime));
    boutDurationLabel_->setText(QString::number(protocol_.WorkTime));
    boutsLabel_->setText(QString::number(protocol_.BrakeWeights.size()));
    personWeightLabel_->setText(RunQText(Format::Fixed(settings_.PersonWeight, 1)));
    startFootLabel_->setText(RunQText(settings_.StartFoot != 0
                                          ? TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Right")
                                          : TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Left")));
    boutList_->clear();
    // Row i must stand for bout i, because SetBoutStatus finds a row by the bout's index; only the
    // shown number is one higher.
    for (std::size_t i = 0; i < protocol_.BrakeWeights.size(); ++i) {
        const double kg = zorq_run_display::BoutKilograms(protocol_, i, settings_.PersonWeight);
        auto* item = new QTreeWidgetItem(boutList_);
        item->setText(0, QString::number(i + 1));
        // The list shows kilograms in either unit system; only the large brake weight box follows
        // siUnits_.
        item->setText(1, RunQText(Format::Grouped(kg, 1) + " kg"));
        item->setText(2, "-");
    }
}

// Takes a zero-based bout index. The weight is worked out in kilograms first, from the protocol
// and the person's weight, and converted only for display.
void TTesvalZorqTestForm::ShowBrakeWeight(std::size_t bout) {
    const double kg = zorq_run_display::BoutKilograms(protocol_, bout, settings_.PersonWeight);
    // Only the pound title is set here, as the kilogram title is already in place from Translate.
    // The unit cannot change while the window lives, so it never has to be set back.
    if (!siUnits_)
        brakeWeightBox_->setTitle(
            RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_BrakeWeightLB")));
    brakeWeightLabel_->setText(
        RunQText(Format::Grouped(zorq_run_display::ShownBrakeWeight(kg, siUnits_), 1)));
}

// Replaces the whole text. Entries are separated by a line holding one space, so {"A", "B"} shows
// A, a blank line and B, and a single entry gets no separator.
void TTesvalZorqTestForm::ShowInfoLines(const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\n \n";
        text += RunQText(lines[i]);
    }
    infoMemo_->setPlainText(text);
    // Long instructions should be read from the top, so the view is put back to the first line.
    infoMemo_->moveCursor(QTextCursor::Start);
}

void TTesvalZorqTestForm::SetBoutStatus(std::size_t bout, const std::string& status) {
    // An index past the last row gives a null item and is ignored.
    if (QTreeWidgetItem* item = boutList_->topLevelItem(static_cast<int>(bout)))
        item->setText(2, RunQText(status));
}

// The chart manager hears of each state first, even one that the switch below ignores, so the
// chart is already in the new state when a Show method resumes the display timer.
void TTesvalZorqTestForm::OnStateMessage(int state) {
    chartManager_->OnState(state);
    switch (state) {
        case Ready: ShowReady(); break;
        case Armed: ShowArmed(); break;
        case Running: ShowRunning(); break;
        case Finished: ShowBoutFinished(); break;
        case Stopped: ShowStopped(); break;
        case Interrupted: ShowInterrupted(); break;
        default: break;
    }
}

void TTesvalZorqTestForm::OnTickMessage(int seconds) {
    // The clamp comes before the cast: as an unsigned number, -1 would turn into 4294967295
    // seconds. The chart takes milliseconds, so a tick of 12 shows 00:12 here and passes 12000 on.
    timeLabel_->setText(
        RunQText(CIxoConversions::SecondsToClockText(static_cast<unsigned>(std::max(seconds, 0)))));
    chartManager_->SetElapsed(seconds * 1000);
}

// Stores and does not draw, so the rate at which data arrives has no effect on the display's pace.
// The cast keeps the low 16 bits as a signed number, so 65535 becomes -1.
void TTesvalZorqTestForm::OnDataMessage(int cadence, int heartRate) {
    cadence_ = cadenceMean_.Take(static_cast<std::int16_t>(cadence));
    // Outside a bout the heart rate is held at 0, so the chart's line shows no pulse while the
    // person is still accelerating in the armed state before the first bout.
    heartRate_ = boutRunning_ ? static_cast<std::int16_t>(heartRate) : std::int16_t{0};
}

// Both strings go in as presets and come back as edited. The dialog's result is not looked at, so
// the texts are read back however it was closed, and the answer is true each time.
bool TTesvalZorqTestForm::OnAskInfoMessage(std::string& supervisor, std::string& information) {
    TNewTestInfoForm dialog(this);
    dialog.SupervisorEdit()->setText(RunQText(supervisor));
    dialog.PresetAdditionalInfo(RunQText(information));
    RunModal(dialog);
    supervisor = dialog.Supervisor().toStdString();
    information = dialog.AdditionalInfo().toStdString();
    return true;
}

void TTesvalZorqTestForm::OnInfoLineMessage(const std::string& text) { ShowInfoLines({text}); }

void TTesvalZorqTestForm::OnMessageBoxMessage(const std::string& text) {
    UserPrompts::Instance().ShowInformation(text);
}

void TTesvalZorqTestForm::OnLinkMessage(bool lost) { linkLossNotice_->Update(lost, {rpmLabel_}); }

// The state before a bout: Start is the only way on, and the shown and stored values go back to
// zero.
void TTesvalZorqTestForm::ShowReady() {
    ShowInfoLines({startType_ == 3 ? TextCtrl::Instance().GetText("TesvalZorqTestForm", "_LoadBasketDown")
                                   : TextCtrl::Instance().GetText("TesvalZorqTestForm", "_LoadBasket")});
    start_->setEnabled(true);
    stop_->setEnabled(false);
    analysis_->setEnabled(false);
    help_->setEnabled(true);
    timeLabel_->setText(RunQText(CIxoConversions::SecondsToClockText(0)));
    // With the link lost a 0 would read as a measured standstill, so a dash stands there instead.
    rpmLabel_->setText(linkLossNotice_->IsLost() ? "-" : "0");
    boutRunning_ = false;
    // Cleared so that the first display tick after this cannot draw values from before.
    cadence_ = 0;
    heartRate_ = 0;
}

void TTesvalZorqTestForm::ShowArmed() {
    std::string how;
    // The order of the tests matters: 3 is also greater than 0 and has its own text, so it must be
    // caught first. A type of 0 gives the automatic text, 5 would give the one with the rpm, and
    // -1 the manual one.
    if (startType_ == 0)
        how = TextCtrl::Instance().GetText("TesvalZorqTestForm", "_StartAuto");
    else if (startType_ == 3)
        how = TextCtrl::Instance().GetText("TesvalZorqTestForm", "_StartDown");
    else if (startType_ > 0)
        how = TextCtrl::Instance().GetText("TesvalZorqTestForm", "_StartAutoRpm");
    else
        how = TextCtrl::Instance().GetText("TesvalZorqTestForm", "_StartManually");
    ShowInfoLines({TextCtrl::Instance().GetText("TesvalZorqTestForm", "_AccelerateMax"), how});
    // With a negative start type the operator starts the timing by hand, so Start stays on with a
    // new meaning. For the other types it is off, as the start is left to the controller.
    if (startType_ < 0) {
        start_->setEnabled(true);
        SetStartAction(StartAction::StartTiming);
    } else {
        start_->setEnabled(false);
    }
    stop_->setEnabled(true);
    help_->setEnabled(false);
    // The display already runs while the person accelerates, so the cadence can be followed before
    // the bout begins.
    displayTimer_->Resume();
}

void TTesvalZorqTestForm::ShowRunning() {
    ShowInfoLines({TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ContinuePedaling")});
    start_->setEnabled(false);
    stop_->setEnabled(true);
    // The display's period starts again with the bout.
    displayTimer_->Pause();
    displayTimer_->Resume();
    // From here OnDataMessage keeps the heart rate instead of replacing it with 0.
    boutRunning_ = true;
    Beeper::Instance().Beep();
}

// Either leads into the rest before the next bout or ends the test. With three bouts, indexes 0
// and 1 take the rest branch (1 < 3, 2 < 3), and index 2 falls through to the end (3 < 3 is
// false).
void TTesvalZorqTestForm::ShowBoutFinished() {
    SetBoutStatus(boutIndex_, TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Completed"));
    // Adding 1 to the index avoids size() - 1, which would wrap to a huge number for an empty
    // list.
    if (boutIndex_ + 1 < protocol_.BrakeWeights.size()) {
        ShowInfoLines({TextCtrl::Instance().GetText("TesvalZorqTestForm", "_BoutFinished"),
                       TextCtrl::Instance().GetText("TesvalZorqTestForm", "_PleaseContinue")});
        restLeft_ = protocol_.RestTime;
        durationLabel_->setText(RunQText(CIxoConversions::SecondsToClockText(std::max(restLeft_, 0))));
        // Moves on before the rest, not after it, so that the list and the brake weight box
        // already show the next bout's load while there is time to change it.
        ++boutIndex_;
        SetBoutStatus(boutIndex_, TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Waiting"));
        ShowBrakeWeight(boutIndex_);
        // The display timer and boutRunning_ are left alone on this branch, so cadence and heart
        // rate go on being drawn during the rest.
        restTimer_->Resume();
        restPanel_->show();
        return;
    }
    // Only reached after the last bout. Start and Stop go off for good and Analysis becomes the
    // way on.
    Beeper::Instance().Tone(900, 300);
    ShowInfoLines({TextCtrl::Instance().GetText("TesvalZorqTestForm", "_TestDone"),
                   TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ClickAnalysis")});
    start_->setEnabled(false);
    stop_->setEnabled(false);
    analysis_->setEnabled(true);
    help_->setEnabled(true);
    displayTimer_->Pause();
    boutRunning_ = false;
    Beeper::Instance().Beep();
}

void TTesvalZorqTestForm::ShowStopped() {
    ShowRestartOffer({TextCtrl::Instance().GetText("TesvalZorqTestForm", "_TestFailed"),
                      TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ClickRestart")},
                     false);
}

// Stop stays on to end the test with the bouts done so far.
void TTesvalZorqTestForm::ShowInterrupted() {
    ShowRestartOffer({TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ConnectionLost"),
                      TextCtrl::Instance().GetText("TesvalZorqTestForm", "_BoutInterrupted")},
                     true);
}

// A bout that ended before its time may be run again.
void TTesvalZorqTestForm::ShowRestartOffer(const std::vector<std::string>& lines, bool stopOn) {
    // Shared by the stopped and the interrupted state. boutIndex_ is not touched, so the list
    // still marks the same bout when it is run again.
    ShowInfoLines(lines);
    start_->setEnabled(true);
    SetStartAction(StartAction::Restart);
    stop_->setEnabled(stopOn);
    help_->setEnabled(true);
    // ShowArmed or ShowRunning resumes the display once the bout is taken up again.
    displayTimer_->Pause();
    rpmLabel_->setText(linkLossNotice_->IsLost() ? "-" : "0");
    boutRunning_ = false;
    Beeper::Instance().Beep();
}

// Sets what the next click on Start does and the caption that goes with it. StartBout has no
// caption here because the button keeps its first text until another action is set.
void TTesvalZorqTestForm::SetStartAction(StartAction action) {
    startAction_ = action;
    if (action == StartAction::Restart)
        start_->setText(RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Restart")));
    if (action == StartAction::StartTiming)
        start_->setText(RunQText(TextCtrl::Instance().GetText("TesvalZorqTestForm", "_StartTimer")));
}

void TTesvalZorqTestForm::StartBitBtnClick() {
    switch (startAction_) {
        case StartAction::StartBout:
            // Row 0 is right because StartBout is only for the first bout; later bouts are marked
            // as running by RestTimerTimer.
            SetBoutStatus(0, TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Running"));
            controller_->StartBout();
            break;
        case StartAction::Restart: controller_->Restart(); break;
        case StartAction::StartTiming: controller_->StartTiming(); break;
    }
}

// Also called by the close guard. Stop stays enabled during a rest, so this has to end the
// countdown as well, or its last tick would start the next bout of a stopped test.
void TTesvalZorqTestForm::StopBitBtnClick() {
    controller_->Stop();
    restTimer_->Pause();
    restPanel_->hide();
    // A test ended early does not pass through the final part of ShowBoutFinished, so Analysis is
    // switched on here when the controller reports the incomplete test as saved.
    if (controller_->SaveIncomplete()) analysis_->setEnabled(true);
}

// Counts first and acts after. A rest of 30 s shows 29 at the first tick, beeps at 2 and 1, and
// starts the next bout at the thirtieth tick.
void TTesvalZorqTestForm::RestTimerTimer() {
    --restLeft_;
    durationLabel_->setText(RunQText(CIxoConversions::SecondsToClockText(std::max(restLeft_, 0))));
    // A rest of 1 s goes straight to 0 and gets no warning beep; one of 2 s gets a single beep.
    if (restLeft_ == 2 || restLeft_ == 1) PlayBeep(800, 100, 100);
    // A rest of 0 s or less ends at its first tick.
    if (restLeft_ <= 0) {
        // Paused before Restart so that the countdown is over, also for the close guard, by the
        // time the controller begins the next bout.
        restTimer_->Pause();
        controller_->Restart();
        restPanel_->hide();
        SetBoutStatus(boutIndex_, TextCtrl::Instance().GetText("TesvalZorqTestForm", "_Running"));
        // Higher and longer than the two warnings, so the start can be told from them by ear.
        PlayBeep(1000, 600, 150);
    }
}

void TTesvalZorqTestForm::DataUpdatingTimerTimer() {
    // The last cadence read is no measurement of now.
    if (linkLossNotice_->IsLost()) return;
    // Draws the latest stored values even if no new data came since the last tick, so the chart
    // gets its points at even intervals.
    rpmLabel_->setText(QString::number(cadence_));
    chartManager_->AddPoint(cadence_, heartRate_);
}

// The tone waits for delayMs on a timer instead of blocking, so the window goes on handling
// messages. Frequency and duration are captured by value because this call has returned by the
// time the tone sounds.
void TTesvalZorqTestForm::PlayBeep(unsigned frequencyHz, unsigned durationMs, int delayMs) {
    // A new beep replaces one still waiting, as a warning out of date would mislead.
    beepDelay_ = std::make_unique<CIxoTimerDriver>(
        false,
        [this, frequencyHz, durationMs] {
            Beeper::Instance().Tone(frequencyHz, durationMs);
            // Pausing makes the beep sound once. Resetting beepDelay_ here instead would destroy
            // the timer while its own callback is still running.
            beepDelay_->Pause();
        },
        delayMs, this, clock_);
}

// Returns true only when the analysis window was opened and placed.
bool TTesvalZorqTestForm::OpenAnalysis() {
    CIxoTesvalZorqTest* stored = controller_->StoredTest();
    // A test whose Created is still 0 is treated like no test at all: the user is told, and the
    // button goes off.
    if (!stored || stored->Created == 0) {
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("TesvalZorqTestForm", "_AnalysisFailed"));
        analysis_->setEnabled(false);
        return false;
    }
    const TestIds ids{static_cast<int>(TestKind::Anaerobic), person_.ID, stored->ID};
    QWidget* window = analysis_openers::Open(AnalysisWindow::AnaerobicBouts, ids, siUnits_, mainWindow_);
    // No message here and the button stays enabled, unlike the case above.
    if (!window) return false;
    analysis_openers::ShowAtDefaultPlace(*window, kAnalysisOffset);
    return true;
}

// Closes the run window whether or not the analysis could be opened; only the guard can hold it
// back, when a test is still unstored. accept() leads on to done().
void TTesvalZorqTestForm::AnalysisBitBtnClick() {
    OpenAnalysis();
    if (closeGuard_->UnstoredTestMayGo()) accept();
}

void TTesvalZorqTestForm::HelpBitBtnClick() {
    // Without a main window there is no shell to open the manual with, so the click does nothing.
    if (!mainWindow_) return;
    if (!OpenInProgramFolder(mainWindow_->Shell(), "Tesval Manual.pdf"))
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("TesvalZorqTestForm", "_ManualNotFound"));
}

// QDialog's accept() and reject() both end here, so the clean-up does not depend on how the dialog
// is closed.
void TTesvalZorqTestForm::done(int result) {
    // An armed or running bout ends with the window; a bout that has just
    // ended is still stored (the controller runs its queued work first).
    controller_->Stop();
    // A rest tick after this point would call Restart and begin a bout for a window that is
    // closing.
    restTimer_->Pause();
    displayTimer_->Pause();
    QDialog::done(result);
}
