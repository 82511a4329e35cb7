/*
 * Builds the Qt panel of one ergometer and keeps it up to date. The constructor creates the
 * controls under BackPanel, and the MultiPanel overrides then change them. Input runs the other
 * way, from guarded Qt signals and an event filter to Controller() or to the workload methods of
 * MultiPanel. Two timers feed the panel: beat_ runs either the idle or the test tick, and
 * adjustTimer_ repeats a workload step while a button is held. Translation and style sheets find
 * controls by object name, so a name must be changed in all these places together.
 */
#include "multi/ui/BaseMultiForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <string_view>

#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ElapsedTimeText.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "exercise/frame/ui/LiveHeartRate.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "multi/ui/MultiGlyph.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, const char* colour) {
    QLabel* label = MakeLabel(parent, name, "0");
    label->setStyleSheet(QString("QLabel#%1 { color: %2; }").arg(name, colour));
    return label;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// A white box over the panel, as the person settings and the test
// information are: its text colour is fixed with it for dark themes.
QFrame* MakeWhiteBox(QWidget* parent, const char* name) {
    QFrame* box = MakePanel(parent, name);
    box->setFrameShape(QFrame::Box);
    // QLabel is itself a QFrame, so without the box's name in the first rule the white background
    // would match the labels inside too.
    box->setStyleSheet(
        QString("QFrame#%1 { background-color: white; } QFrame#%1 QLabel { color: black; }").arg(name));
    box->hide();
    return box;
}

QToolButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

QSpinBox* MakeUpDown(QWidget* parent, const char* name, int minimum, int maximum, int value, int step = 1) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range comes before the value because QSpinBox clamps to the range in force, by default 0
    // to 99: a start value of 120 set first would end as 99.
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setSingleStep(step);
    box->setEnabled(false);
    return box;
}

void MakeLinkLike(QLabel* label) {
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
}

QString StripColour(PanelStrip strip) {
    // There is no default case, so a compiler can warn when PanelStrip gains a value. The return
    // after the switch gives a number outside the enum the NoPerson grey.
    switch (strip) {
        case PanelStrip::NoPerson: return "rgb(214, 214, 214)";
        case PanelStrip::PersonChosen: return "rgb(235, 235, 235)";
        case PanelStrip::Running: return "rgb(187, 221, 255)";
        case PanelStrip::Succeeded: return "rgb(204, 255, 204)";
        case PanelStrip::Failed: return "rgb(255, 210, 210)";
    }
    return "rgb(214, 214, 214)";
}

}  // namespace

TBaseMultiForm::TBaseMultiForm(PanelOwner& controller, CIxoTimer::Clock clock)
    : QWidget(nullptr), MultiPanel(controller), clock_(std::move(clock)) {
    setObjectName("BaseMultiForm");
    // BackPanel comes first because the Build methods parent their controls to it, and
    // TranslateTexts comes last because it looks the finished controls up by name.
    BackPanel = MakePanel(this, "BackPanel");
    BuildPersonStrip();
    BuildValueColumns();
    BuildWorkloadStrip();
    BuildClock();
    BuildSavePanel();
    BuildPersonSettings();
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    ProtocolPopupMenu = new QMenu(this);
    ProtocolPopupMenu->setObjectName("ProtocolPopupMenu");
    adjustTimer_.setInterval(WorkloadSelection::kFirstRepeatMs);
    connect(&adjustTimer_, &QTimer::timeout, this, Guarded(this, &TBaseMultiForm::AdjustTimerTimer));
    TranslateTexts();
}

TBaseMultiForm::~TBaseMultiForm() {
    // Both timers end while the controls that their ticks write to still exist.
    adjustTimer_.stop();
    StopBeat();
}

void TBaseMultiForm::BuildPersonStrip() {
    PersonPanel = MakePanel(BackPanel, "PersonPanel");
    PersonPanel->setFrameShape(QFrame::StyledPanel);
    // PersonPanel has to exist by now. SetStrip is virtual, but during construction the call
    // reaches this class's version, not an override in a layout.
    SetStrip(PanelStrip::NoPerson);
    PersonLabel = MakeLabel(PersonPanel, "PersonLabel", "Click here to select the test person");
    MakeLinkLike(PersonLabel);
    PersonLabel->installEventFilter(this);
    ComLabel = MakeLabel(PersonPanel, "ComLabel", "COM1");
    StopSpeedButton = MakeButton(PersonPanel, "StopSpeedButton", "Stop");
    StopSpeedButton->setIcon(MultiGlyph("stop"));
    StopSpeedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    StopSpeedButton->setAutoRaise(true);
    // Every test can be stopped; the button comes on with the start.
    StopSpeedButton->setEnabled(false);
    connect(StopSpeedButton, &QToolButton::clicked, this,
            Guarded(this, &TBaseMultiForm::StopSpeedButtonClick));
}

void TBaseMultiForm::BuildValueColumns() {
    TopHRLabel = MakeLabel(BackPanel, "TopHRLabel", "Heart Rate");
    TopSpeedLabel = MakeLabel(BackPanel, "TopSpeedLabel", "Speed[rpm]");
    TopWorkloadLabel = MakeLabel(BackPanel, "TopWorkloadLabel", "Workload[kpm/min]");
    HRLabel = MakeValueLabel(BackPanel, "HRLabel", "red");
    live_heart_rate::ShowNone(*HRLabel);
    RpmLabel = MakeValueLabel(BackPanel, "RpmLabel", "green");
    AdjustedWorkloadLabel = MakeValueLabel(BackPanel, "AdjustedWorkloadLabel", "navy");
}

void TBaseMultiForm::BuildWorkloadStrip() {
    TheBorgLabel = MakeLabel(BackPanel, "TheBorgLabel", "Borg's Index at 1 min");
    TheBorgLabel->setEnabled(false);
    BorgPanel = MakePanel(BackPanel, "BorgPanel");
    BorgComboBox = new QComboBox(BorgPanel);
    BorgComboBox->setObjectName("BorgComboBox");
    // The entries run from 6 to 20 without a gap, so the scale value is the index plus 6: a
    // BorgIndex() of 7 is "13 - Somewhat hard". Inserting or reordering entries would change what
    // the index means.
    BorgComboBox->addItems({"6 - None", "7 - Very, very light", "8", "9 - Very light", "10",
                            "11 - Fairly light", "12", "13 - Somewhat hard", "14", "15 - Hard", "16",
                            "17 - Very hard", "18", "19 - Very, very hard", "20"});
    BorgComboBox->setMaxVisibleItems(15);
    BorgComboBox->setCurrentIndex(0);
    BorgComboBox->setEnabled(false);

    lampRow_ = new QWidget(BackPanel);
    lampRow_->setObjectName("LampRow");
    struct LampDesign {
        const char* name;
        const char* colour;
    };
    // The order is that on the screen and also the index into lamps_, with RightMetronomeShape
    // left out: L3Shape is 0, LeftMetronomeShape 3, R1Shape 4 and R3Shape 6. The seven others fill
    // lamps_ exactly, so a further design needs a larger array, and ShowLamp relies on index 3
    // being the left centre lamp.
    static constexpr LampDesign kLamps[] = {{"L3Shape", "red"},
                                            {"L2Shape", "yellow"},
                                            {"L1Shape", "yellow"},
                                            {"LeftMetronomeShape", "lime"},
                                            {"RightMetronomeShape", "lime"},
                                            {"R1Shape", "yellow"},
                                            {"R2Shape", "yellow"},
                                            {"R3Shape", "red"}};
    auto* row = new QHBoxLayout(lampRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    size_t next = 0;
    for (const LampDesign& design : kLamps) {
        QFrame* lamp = run_window_parts::Lamp(lampRow_, design.name, design.colour, 8);
        lamp->setSizePolicy(QSizePolicy::Fixed, lamp->sizePolicy().verticalPolicy());
        {
            QSizePolicy policy = lamp->sizePolicy();
            // A hidden lamp keeps its place in the row, so the lit ones stay where they are
            // instead of sliding together.
            policy.setRetainSizeWhenHidden(true);
            lamp->setSizePolicy(policy);
        }
        lamp->hide();
        row->addWidget(lamp);
        if (design.name == std::string_view("RightMetronomeShape"))
            RightMetronomeShape = lamp;
        else
            lamps_[next++] = lamp;
    }

    MinusBitBtn = MakeButton(BackPanel, "MinusBitBtn", "");
    MinusBitBtn->setIcon(MultiGlyph("minus"));
    MinusBitBtn->setToolTip("Decrease workload");
    PlusBitBtn = MakeButton(BackPanel, "PlusBitBtn", "");
    PlusBitBtn->setIcon(MultiGlyph("plus"));
    PlusBitBtn->setToolTip("Increase workload");
    for (QToolButton* button : {MinusBitBtn, PlusBitBtn}) {
        button->setMinimumSize(44, 40);
        button->setIconSize(QSize(24, 24));
        connect(button, &QToolButton::released, this, Guarded(this, &TBaseMultiForm::BitBtnMouseUp));
    }
    // QAbstractButton reacts to the left button only, so a right press steps nothing.
    connect(PlusBitBtn, &QToolButton::pressed, this, Guarded(this, &TBaseMultiForm::PlusBitBtnMouseDown));
    connect(MinusBitBtn, &QToolButton::pressed, this, Guarded(this, &TBaseMultiForm::MinusBitBtnMouseDown));
}

void TBaseMultiForm::BuildClock() {
    TheTimeLabel = MakeLabel(BackPanel, "TheTimeLabel", "Time");
    TimeLabel = MakeLabel(BackPanel, "TimeLabel", "00:00");
    TimeLabel->setStyleSheet("QLabel#TimeLabel { color: black; }");
}

void TBaseMultiForm::BuildSavePanel() {
    SavePanel = MakeWhiteBox(BackPanel, "SavePanel");
    MakeLabel(SavePanel, "TestInformationLabel", "Test Information");
    MakeLabel(SavePanel, "SupervisorLabel", "Supervisor:");
    SupervisorEdit = new QLineEdit(SavePanel);
    SupervisorEdit->setObjectName("SupervisorEdit");
    MakeLabel(SavePanel, "AdditionalInfoLabel", "Additional Information:");
    AdditionalInfoMemo = new QPlainTextEdit(SavePanel);
    AdditionalInfoMemo->setObjectName("AdditionalInfoMemo");
    QToolButton* hide = MakeButton(SavePanel, "HideTestInfoSpeedButton", "X");
    connect(hide, &QToolButton::clicked, SavePanel, &QWidget::hide);
}

void TBaseMultiForm::BuildPersonSettings() {
    PersonSettingsPanel = MakeWhiteBox(BackPanel, "PersonSettingsPanel");
    MakeLabel(PersonSettingsPanel, "PersonSettingsLabel", "Person Settings");
    MakeLabel(PersonSettingsPanel, "SeatHeightLabel", "Seat Height:");
    SeatHeightUpDown = MakeUpDown(PersonSettingsPanel, "SeatHeightUpDown", 0, 17, 0);
    MakeLabel(PersonSettingsPanel, "MaxHrLabel", "Max Heart Rate:");
    MaxHrUpDown = MakeUpDown(PersonSettingsPanel, "MaxHrUpDown", 1, 999, 1);
    MakeLabel(PersonSettingsPanel, "MetronomLabel", "Metronom Speed:");
    // QSpinBox clamps what the setters pass: SetMetronomeRpm(20) shows 30 and SetMetronomeRpm(150)
    // shows 120, and MetronomeRpm() then returns the clamped value.
    MetronomUpDown = MakeUpDown(PersonSettingsPanel, "MetronomUpDown", 30, 120, 50, 5);
    ProtocolLabel = MakeLabel(PersonSettingsPanel, "ProtocolLabel", "Click for Incremental Protocol");
    MakeLinkLike(ProtocolLabel);
    ProtocolLabel->installEventFilter(this);
    ProtocolLabel->hide();
    QToolButton* hide = MakeButton(PersonSettingsPanel, "HidePSettingsSpeedButton", "X");
    connect(hide, &QToolButton::clicked, PersonSettingsPanel, &QWidget::hide);
    // Connected after MakeUpDown has set range and value, so building the box reports nothing.
    // Only the maximum heart rate is reported on change; seat height and metronome speed are read
    // through their getters.
    connect(MaxHrUpDown, &QSpinBox::valueChanged, this, Guarded([this](int) { MaxHrUpDownClick(); }));
}

void TBaseMultiForm::TranslateTexts() {
    for (const char* name :
         {"PersonLabel", "StopSpeedButton", "TopHRLabel", "TopSpeedLabel", "TopWorkloadLabel", "TheBorgLabel",
          "TheTimeLabel", "TestInformationLabel", "SupervisorLabel", "AdditionalInfoLabel",
          "PersonSettingsLabel", "SeatHeightLabel", "MaxHrLabel", "MetronomLabel", "ProtocolLabel"})
        TranslateControl("BaseMultiForm", findChild<QWidget*>(name));
}

// A design size of 12 with an application font of 10 pt gives 12 * 10 / 8 = 15 points.
double TBaseMultiForm::ScaledPoints(int designPoints) {
    // The design font is 8 pt; the user's choice scales every size alike.
    return designPoints * QFont().pointSizeF() / 8.0;
}

// ---- beat ----

void TBaseMultiForm::ReplaceTimer(bool test) {
    // The old beat goes first, so that idle and test ticks do not run side by side.
    StopBeat();
    CIxoTimer::Callback tick;
    // When OnTestTick returns true the beat is only paused: the driver stays, and Beat() returns
    // it until StopBeat or the next ReplaceTimer. The result of an idle tick has no such effect.
    if (test)
        tick = [this] {
            RunGuarded([this] {
                if (OnTestTick() && beat_) beat_->Pause();
            });
        };
    else
        tick = [this] { RunGuarded([this] { OnIdleTick(); }); };
    beat_ = std::make_unique<CIxoTimerDriver>(true, std::move(tick), 500, nullptr, clock_);
    // Driver and start time use the same clock, so one passed to the constructor governs both. A
    // test beat resumes from the moment BeatStart returns for now, an idle beat from now itself.
    const auto now = clock_ ? clock_() : std::chrono::steady_clock::now();
    beat_->ResumeFrom(test ? Controller().BeatStart(now) : now);
}

void TBaseMultiForm::StopBeat() {
    if (!beat_) return;
    beat_->Stop();
    beat_.reset();
}

void TBaseMultiForm::StopTimers() {
    adjustTimer_.stop();
    StopBeat();
}

// ---- workload buttons ----

void TBaseMultiForm::WorkloadButtonDown(bool up) {
    // PressWorkloadButton runs once with the press itself and the timer serves only the repeats,
    // so a click released before kFirstRepeatMs has passed makes no repeat.
    PressWorkloadButton(up);
    adjustTimer_.start(WorkloadSelection::kFirstRepeatMs);
}

// RepeatWorkloadButton returns the wait until the next repeat in milliseconds, and setInterval
// restarts a running QTimer with it. The pace is thus decided anew at each repeat.
void TBaseMultiForm::AdjustTimerTimer() { adjustTimer_.setInterval(RepeatWorkloadButton()); }

void TBaseMultiForm::BitBtnMouseUp() {
    adjustTimer_.stop();
    adjustTimer_.setInterval(WorkloadSelection::kFirstRepeatMs);
}

void TBaseMultiForm::ShowWorkloadValue(unsigned value) {
    // The cast picks the overload: setNum takes int or double, and an unsigned argument would be
    // ambiguous.
    AdjustedWorkloadLabel->setNum(static_cast<int>(value));
}

void TBaseMultiForm::SetWorkloadButtonsEnabled(bool enabled) {
    MinusBitBtn->setEnabled(enabled);
    PlusBitBtn->setEnabled(enabled);
    // A button disabled while it is held must not leave the repeat running, or the workload would
    // go on changing after the button is locked.
    if (!enabled) BitBtnMouseUp();
}

void TBaseMultiForm::SetWorkloadButtonsVisible(bool visible) {
    MinusBitBtn->setVisible(visible);
    PlusBitBtn->setVisible(visible);
    if (!visible) BitBtnMouseUp();
}

// ---- lamps and readings ----

void TBaseMultiForm::ShowLamp(int position) {
    // Only a lamp that goes on or off is touched: hiding every lamp and showing
    // two again made each window lay its panel out anew on every tick, the
    // largest part of a tick, which the panels ticking after it waited for.
    const auto lit = static_cast<size_t>(position + kLampLevels);
    for (size_t i = 0; i < lamps_.size(); ++i) lamps_[i]->setVisible(i == 3 || i == lit);
    RightMetronomeShape->show();
}

void TBaseMultiForm::UpdateReadings(int rpm, int heartRate, int, int, int seconds, int, bool) {
    live_heart_rate::Show(*HRLabel, heartRate);
    RpmLabel->setNum(static_cast<int>(static_cast<unsigned>(rpm)));
    AdjustedWorkloadLabel->setText(QString::number(Controller().CurrentWorkload()));
    // Negative seconds are lifted to 0 before the cast to unsigned, as -1 would turn into
    // 18446744073709551615. AddChartPoint gets the value as it came.
    TimeLabel->setText(
        QString::fromStdString(FormatSeconds(static_cast<std::uint64_t>(std::max(seconds, 0)))));
    AddChartPoint(seconds, rpm, heartRate);
}

void TBaseMultiForm::BlankReadings() {
    live_heart_rate::ShowNone(*HRLabel);
    RpmLabel->setText("-");
}

// Unlike UpdateReadings, this adds no chart point and leaves clock and workload as they are.
void TBaseMultiForm::ShowLiveReadings(int heartRate, int rpm) {
    live_heart_rate::Show(*HRLabel, heartRate);
    RpmLabel->setNum(rpm);
}

// setStyleSheet replaces the whole sheet, so the normal state has to repeat the red that
// BuildValueColumns gave the label.
void TBaseMultiForm::SetHeartRateAlarm(bool alarm) {
    // Reversed: the panel's colour on red.
    HRLabel->setStyleSheet(alarm ? "QLabel#HRLabel { color: white; background-color: red; }"
                                 : "QLabel#HRLabel { color: red; }");
}

// ---- person strip, menus and settings ----

void TBaseMultiForm::SetPortText(const std::string& port) { ComLabel->setText(QString::fromStdString(port)); }

void TBaseMultiForm::SetPersonText(const std::string& name) {
    PersonLabel->setText(QString::fromStdString(name));
}

// The lock is one way, as nothing here resets personLocked_. Should SetPersonMenu fill the menu
// again afterwards, PopUnder still refuses to open it.
void TBaseMultiForm::LockPerson() {
    personLocked_ = true;
    QFont font = PersonLabel->font();
    font.setUnderline(false);
    PersonLabel->setFont(font);
    PersonLabel->unsetCursor();
    PopupMenu->clear();
}

void TBaseMultiForm::SetStrip(PanelStrip strip) {
    PersonPanel->setStyleSheet(
        QString("QFrame#PersonPanel { background-color: %1; } QFrame#PersonPanel QLabel { color: black; }")
            .arg(StripColour(strip)));
}

void TBaseMultiForm::SetPersonMenu(const std::vector<PersonMenuGroup>& groups) {
    PopupMenu->clear();
    for (const PersonMenuGroup& group : groups) {
        QMenu* sub = PopupMenu->addMenu(QString::fromStdString(group.group.caption));
        for (const MenuEntry& person : group.persons) {
            QAction* item = sub->addAction(QString::fromStdString(person.caption));
            // The id is copied into the lambda, because person refers to the caller's vector,
            // which need not live until the user clicks.
            const int id = person.id;
            connect(item, &QAction::triggered, this,
                    Guarded([this, id] { Controller().OnPersonSelected(id); }));
        }
    }
}

void TBaseMultiForm::SetProtocolMenu(const std::vector<MenuEntry>& protocols) {
    ProtocolPopupMenu->clear();
    for (const MenuEntry& protocol : protocols) {
        QAction* item = ProtocolPopupMenu->addAction(QString::fromStdString(protocol.caption));
        const int id = protocol.id;
        connect(item, &QAction::triggered, this,
                Guarded([this, id] { Controller().OnProtocolSelected(id); }));
    }
}

void TBaseMultiForm::PopUnder(QMenu& menu, const QLabel& label) {
    if (&menu == PopupMenu && personLocked_) return;
    // popup returns at once, so the beat goes on while the menu is open.
    menu.popup(label.mapToGlobal(QPoint(0, label.height())));
}

bool TBaseMultiForm::eventFilter(QObject* watched, QEvent* event) {
    // QLabel has no clicked signal, so the release of the left button stands for one. The event
    // then goes on to the base filter, and the label still receives it.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == PersonLabel) RunGuarded([this] { PersonLabelClick(); });
        if (watched == ProtocolLabel) RunGuarded([this] { ProtocolLabelClick(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TBaseMultiForm::ShowPersonSettings(bool shown) {
    PersonSettingsPanel->setVisible(shown);
    if (shown) PersonSettingsPanel->raise();
}

void TBaseMultiForm::EnablePersonSettings() {
    for (QSpinBox* box : {SeatHeightUpDown, MaxHrUpDown, MetronomUpDown}) box->setEnabled(true);
}

void TBaseMultiForm::SetSeatHeight(int centimetres) {
    const QSignalBlocker quiet(SeatHeightUpDown);
    SeatHeightUpDown->setValue(centimetres);
}

void TBaseMultiForm::SetMaxHeartRate(int bpm) {
    // Without the blocker, valueChanged would run MaxHrUpDownClick and hand a value set by the
    // program to the controller as if the operator had entered it.
    const QSignalBlocker quiet(MaxHrUpDown);
    MaxHrUpDown->setValue(bpm);
}

void TBaseMultiForm::SetMetronomeRpm(int rpm) {
    const QSignalBlocker quiet(MetronomUpDown);
    MetronomUpDown->setValue(rpm);
}

void TBaseMultiForm::MaxHrUpDownClick() { Controller().TakeMaxHrFromPanel(); }

void TBaseMultiForm::ShowProtocolChoice() {
    // The label lies inside the settings box, so both have to be shown for the choice to be
    // visible.
    ProtocolLabel->show();
    ShowPersonSettings(true);
}

void TBaseMultiForm::SetProtocolText(const std::string& name) {
    // An empty name keeps the present text, which at first is the prompt to click.
    if (!name.empty()) ProtocolLabel->setText(QString::fromStdString(name));
}

void TBaseMultiForm::HideChoices() {
    ProtocolLabel->hide();
    PersonSettingsPanel->hide();
}

void TBaseMultiForm::SetBorgHeading(const std::string& text) {
    TheBorgLabel->setText(QString::fromStdString(text));
}

void TBaseMultiForm::SetBorgHighlighted(bool highlighted) {
    BorgComboBox->setStyleSheet(
        highlighted ? "QComboBox#BorgComboBox { background-color: yellow; color: black; }" : QString());
}

void TBaseMultiForm::StopSpeedButtonClick() {
    // Disabled before Stop runs, so a second click cannot ask again, and a SetStopEnabled call
    // made during Stop has the last word.
    StopSpeedButton->setEnabled(false);
    Controller().Stop();
}

// ---- window ----

ScreenRect TBaseMultiForm::DesignGeometry() const {
    // The position includes the frame and the size does not. Place takes the same mix, so a
    // rectangle read here can be handed back to it unchanged.
    const QRect r = frameGeometry();
    return {r.x(), r.y(), width(), height()};
}

void TBaseMultiForm::Place(const ScreenRect& rect) {
    // The position is the window's frame, as the bar's height is; the size its inside.
    move(rect.left, rect.top);
    // A rectangle below the minimum grows: a width of 300 with a minimum of 320 gives 320.
    resize(std::max(rect.width, minimumWidth()), std::max(rect.height, minimumHeight()));
}
