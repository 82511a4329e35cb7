/*
 * Builds the command bar of a test on several ergometers and passes its buttons on to the
 * controller, which the bar owns. PlaceAsStrip shows the bar alone, while PlaceAsStack adds the
 * headings over the rows that came in through AddRow. Bar and controller end together: closeEvent
 * or the destructor deletes the controller, and ControllerGone stops StartTimer and leaves the
 * bar's own deletion to the event loop. The handlers test controller_ because it is null once that
 * has begun.
 */
#include "multi/ui/MainMultiForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <initializer_list>

#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "multi/MainMultiBikeCtrl.h"
#include "multi/ui/MultiGlyph.h"
#include "multi/ui/RowColumnsAtFont.h"

namespace {

QToolButton* MakeCommand(QWidget* parent, const char* name, const char* text, const char* icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(MultiGlyph(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(110, 56);
    return button;
}

QLabel* MakeHeading(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

TMainMultiForm::TMainMultiForm(MainMultiBikeCtrl& controller) : QWidget(nullptr), controller_(&controller) {
    setObjectName("MainMultiForm");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Qt must not delete the bar on close, as closeEvent leaves that to ControllerGone and its
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Build();
    // The setting counts in seconds, so 10 becomes an interval of 10000 ms. It is read once, and a
    // later change does not reach this bar.
    StartTimer.setInterval(Settings::Instance().MultiStartDelay * 1000);
    connect(&StartTimer, &QTimer::timeout, this, Guarded(this, &TMainMultiForm::StartTimerTimer));
    TranslateTexts();
    ApplyColumns();
    resize(1031, 120);
}

TMainMultiForm::~TMainMultiForm() {
    StartTimer.stop();
    // Deleting the controller tells this bar it is gone; that must not
    // schedule a second deletion.
    MainMultiBikeCtrl* controller = controller_;
    controller_ = nullptr;
    delete controller;
}

void TMainMultiForm::Build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    TopPanel = new QLabel("Multi Ergometer Test", this);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setMinimumHeight(28);
    TopPanel->setStyleSheet("QLabel#TopPanel { background-color: rgb(214, 214, 214); color: black; }");
    TopPanel->hide();
    outer->addWidget(TopPanel);

    BackPanel = new QFrame(this);
    BackPanel->setObjectName("BackPanel");
    BackPanel->setMinimumHeight(62);
    auto* commands = new QHBoxLayout(BackPanel);
    commands->setContentsMargins(2, 2, 2, 2);
    StartSpeedButton = MakeCommand(BackPanel, "StartSpeedButton", "Start All", "start_all");
    DelayStartSpeedButton = MakeCommand(BackPanel, "DelayStartSpeedButton", "Delayed Start", "delayed_start");
    // The doubled ampersand shows as one; a single one would be taken as the mark of a shortcut
    // key.
    SaveSpeedButton = MakeCommand(BackPanel, "SaveSpeedButton", "Save && Analyse", "save_analyse");
    for (QToolButton* b : {StartSpeedButton, DelayStartSpeedButton, SaveSpeedButton}) {
        b->setEnabled(false);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    CancelSpeedButton = MakeCommand(BackPanel, "CancelSpeedButton", "Close", "close");
    commands->addWidget(CancelSpeedButton);
    commands->addSpacing(16);
    outer->addWidget(BackPanel);
    connect(StartSpeedButton, &QToolButton::clicked, this,
            Guarded(this, &TMainMultiForm::StartSpeedButtonClick));
    connect(DelayStartSpeedButton, &QToolButton::clicked, this,
            Guarded(this, &TMainMultiForm::DelayStartSpeedButtonClick));
    connect(SaveSpeedButton, &QToolButton::clicked, this,
            Guarded(this, &TMainMultiForm::SaveSpeedButtonClick));
    connect(CancelSpeedButton, &QToolButton::clicked, this,
            Guarded(this, &TMainMultiForm::CancelSpeedButtonClick));

    LabelPanel = new QFrame(this);
    LabelPanel->setObjectName("LabelPanel");
    LabelPanel->setMinimumHeight(23);
    auto* headings = new QHBoxLayout(LabelPanel);
    headings->setContentsMargins(0, 0, 0, 0);
    headings->setSpacing(0);
    ErgometerLabel = MakeHeading(LabelPanel, "ErgometerLabel", "Ergometer");
    PersonLabel = MakeHeading(LabelPanel, "PersonLabel", "Person");
    personGap_ = new QWidget(LabelPanel);
    TheTimeLabel = MakeHeading(LabelPanel, "TheTimeLabel", "Time");
    TopHRLabel = MakeHeading(LabelPanel, "TopHRLabel", "Heart Rate");
    TopSpeedLabel = MakeHeading(LabelPanel, "TopSpeedLabel", "Speed[rpm]");
    TopWorkloadLabel = MakeHeading(LabelPanel, "TopWorkloadLabel", "Workload[kpm/min]");
    auto* buttonsGap = new QWidget(LabelPanel);
    buttonsGap->setObjectName("WorkloadButtonsHeading");
    TheBorgLabel = MakeHeading(LabelPanel, "TheBorgLabel", "Borg's Index");
    // The headings must stand in the order of the columns in a row. The list type is spelled out
    // because labels and plain widgets give no common type to deduce.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ErgometerLabel, PersonLabel, personGap_, TheTimeLabel, TopHRLabel,
                                         TopSpeedLabel, TopWorkloadLabel, buttonsGap, TheBorgLabel})
        headings->addWidget(w);
    headings->addStretch(1);
    LabelPanel->hide();
    outer->addWidget(LabelPanel);

    auto* rowArea = new QWidget(this);
    rowArea->setObjectName("RowArea");
    rows_ = new QVBoxLayout(rowArea);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    outer->addWidget(rowArea);
    outer->addStretch(1);
}

void TMainMultiForm::TranslateTexts() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("MainMultiForm", "Caption")));
    for (QWidget* control : std::initializer_list<QWidget*>{
             StartSpeedButton, DelayStartSpeedButton, SaveSpeedButton, TopPanel, ErgometerLabel, PersonLabel,
             TheTimeLabel, TopHRLabel, TopSpeedLabel, TopWorkloadLabel, TheBorgLabel, CancelSpeedButton})
        TranslateControl("MainMultiForm", control);
}

void TMainMultiForm::ApplyColumns() {
    using C = MultiRowColumns;
    const MultiRowColumns columns = RowColumnsAtFont(font());
    ErgometerLabel->setFixedWidth(columns.Width(C::Ergometer));
    // Every row shows its Stop button at the person's right.
    PersonLabel->setFixedWidth(columns.Width(C::Person) - MultiRowColumns::kStopWidth);
    personGap_->setFixedWidth(MultiRowColumns::kStopWidth);
    TheTimeLabel->setFixedWidth(columns.Width(C::Time));
    TopHRLabel->setFixedWidth(columns.Width(C::HeartRate));
    TopSpeedLabel->setFixedWidth(columns.Width(C::Speed));
    TopWorkloadLabel->setFixedWidth(columns.Width(C::Workload));
    // This spacer has no member of its own, so the name here must equal the one set in Build.
    LabelPanel->findChild<QWidget*>("WorkloadButtonsHeading")
        ->setFixedWidth(columns.Width(C::WorkloadButtons));
    TheBorgLabel->setFixedWidth(columns.Width(C::Borg));
}

void TMainMultiForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A FontChange can arrive before Build has made the headings, which the test of personGap_
    // catches. ActivationChange also comes when the window loses activation, so isActiveWindow
    // picks out the gain.
    if (event->type() == QEvent::FontChange && personGap_) ApplyColumns();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainMultiForm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TMainMultiForm::SetWorkloadHeading(const std::string& text) {
    TopWorkloadLabel->setText(QString::fromStdString(text));
}

void TMainMultiForm::SetStartButtonsEnabled(bool enabled) {
    StartSpeedButton->setEnabled(enabled);
    DelayStartSpeedButton->setEnabled(enabled);
}

ScreenRect TMainMultiForm::Geometry() const {
    // With its frame: the windows under the bar start below it.
    const QRect r = frameGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void TMainMultiForm::PlaceAsStrip(const ScreenRect& rect) {
    // The headings are hidden before Place runs, because Place reads the minimum height and a
    // hidden panel does not count in it.
    LabelPanel->hide();
    Place(rect);
}

void TMainMultiForm::PlaceAsStack(const ScreenRect& rect, bool borgColumn) {
    LabelPanel->show();
    TheBorgLabel->setVisible(borgColumn);
    Place(rect);
}

void TMainMultiForm::Place(const ScreenRect& rect) {
    // The windows under the bar are placed by its height: it is never less
    // than its commands need at the current font, also before it was shown.
    layout()->activate();
    move(rect.left, rect.top);
    // A rectangle below the minimum grows: a height of 40 becomes at least 62, the minimum of
    // BackPanel alone.
    resize(std::max(rect.width, minimumWidth()), std::max(rect.height, minimumHeight()));
}

void TMainMultiForm::AddRow(QWidget* row) {
    // setParent also resets the window flags, so a panel built as a window of its own becomes an
    // ordinary child of the row area, which owns it from then on.
    row->setParent(rows_->parentWidget());
    rows_->addWidget(row);
}

void TMainMultiForm::StartSpeedButtonClick() {
    SetStartButtonsEnabled(false);
    if (controller_) controller_->StartAll();
}

void TMainMultiForm::DelayStartSpeedButtonClick() {
    SetStartButtonsEnabled(false);
    if (!controller_) return;
    // One ergometer starts at once and StartTimer brings the others. With counter_ at 0 and a
    // delay of 10 s, index 0 starts now, 1 after 10 s and 2 after 20 s.
    controller_->StartBike(static_cast<unsigned>(counter_));
    StartTimer.start();
}

void TMainMultiForm::StartTimerTimer() {
    ++counter_;
    // The timer repeats until StartBike returns false: if index 2 succeeds and 3 does not, the
    // series ends with counter_ at 3.
    if (!controller_ || !controller_->StartBike(static_cast<unsigned>(counter_))) StartTimer.stop();
}

void TMainMultiForm::SaveSpeedButtonClick() {
    SaveSpeedButton->setEnabled(false);
    if (controller_) controller_->SaveAndAnalyse();
}

void TMainMultiForm::FormActivate() {
    // A queued call, not an event loop run here: raising (never activating)
    // the panels keeps activation from bouncing between the windows.
    if (activatePending_) return;
    activatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so an activation that comes while the panels are raised can
            // queue a new one. controller_ is tested here again because the bar may have been
            // closed between queueing and running.
            activatePending_ = false;
            if (controller_) RunGuarded([this] { controller_->BringPanelsToFront(); });
        },
        Qt::QueuedConnection);
}

void TMainMultiForm::closeEvent(QCloseEvent* event) {
    // Running or unstored tests close only when the user says so; a failure
    // while asking keeps them too.
    bool mayClose = controller_ == nullptr;
    if (controller_) RunGuarded([&] { mayClose = controller_->MayClose(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    StartTimer.stop();
    MainMultiBikeCtrl* controller = controller_;
    // Cleared before the delete, so handlers that run while the controller is being destroyed find
    // null instead of a half destroyed object.
    controller_ = nullptr;
    delete controller;  // calls ControllerGone
    event->accept();
}

void TMainMultiForm::ControllerGone() {
    controller_ = nullptr;
    StartTimer.stop();
    // This runs inside the delete in closeEvent, which has not yet returned and is still a method
    // of the bar. deleteLater waits until control is back in the event loop.
    deleteLater();
}
