/*
 * Steps a workload value by button and shows it as a large number. Build creates the labels and
 * both button panels, and AddButton records each button with its direction, step size and hint
 * flag in buttons_, where the handlers look it up. A press steps once and starts the timer, each
 * timeout calls Repeat on the selection and waits as long as it returns, and the release stops the
 * timer. The value lives in selection_ and the label only mirrors it, so the handlers here call
 * ShowValue after a change. Enter events caught by the event filter switch the step hints.
 */
#include "exercise/frame/ui/WorkloadSelForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui/GuardedSlot.h"
#include "base/ui/ReadableColours.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/WindowCaption.h"

// Both panels are built either way and this only picks the visible one. The one-argument
// constructor hides neither, so a form made with it shows both.
TWorkloadSelForm::TWorkloadSelForm(QWidget* parent, bool sixButtons) : TWorkloadSelForm(parent) {
    buttonPanel_->setVisible(sixButtons);
    simplePanel_->setVisible(!sixButtons);
}

TWorkloadSelForm::TWorkloadSelForm(QWidget* parent) : QWidget(parent) {
    setObjectName("WorkloadSelForm");
    // Build has to come before ShowValue below, as the label pointers are null until then.
    Build();
    // Set first so that it stays in place when the language file has no caption.
    setWindowTitle("Workload");
    SetWindowCaption(this, TextCtrl::Instance().GetText("WorkloadSelForm", "Caption"));
    adjustTimer_.setInterval(WorkloadSelection::kFirstRepeatMs);
    connect(&adjustTimer_, &QTimer::timeout, this, Guarded(this, &TWorkloadSelForm::AdjustTimerTimer));
    ShowValue();
}

void TWorkloadSelForm::Build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    panel_ = new QFrame(this);
    panel_->setObjectName("Panel1");
    panel_->installEventFilter(this);
    outer->addWidget(panel_);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* valuePanel = new QFrame(panel_);
    valuePanel->setObjectName("ValuePanel");
    valuePanel->setFrameShape(QFrame::StyledPanel);
    auto* valueRow = new QHBoxLayout(valuePanel);
    minusLabel_ = new QLabel("-100", valuePanel);
    minusLabel_->setObjectName("MinusLabel");
    SetReadableTextColour(*minusLabel_, QColor("navy"));
    plusLabel_ = new QLabel("+100", valuePanel);
    plusLabel_->setObjectName("PlusLabel");
    SetReadableTextColour(*plusLabel_, Qt::red);
    valueLabel_ = new QLabel("100", valuePanel);
    valueLabel_->setObjectName("ValueText");
    valueLabel_->setAlignment(Qt::AlignCenter);
    QFont big = valueLabel_->font();
    big.setPixelSize(27);
    big.setBold(true);
    valueLabel_->setFont(big);
    SetReadableTextColour(*valueLabel_, QColor("teal"));
    // A hidden hint keeps its place in the row, so the number does not jump sideways when the
    // mouse moves over the buttons.
    for (QLabel* hint : {minusLabel_, plusLabel_}) {
        QSizePolicy policy = hint->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        hint->setSizePolicy(policy);
        hint->hide();
    }
    valueRow->addWidget(minusLabel_);
    valueRow->addWidget(valueLabel_, 1);
    valueRow->addWidget(plusLabel_);
    layout->addWidget(valuePanel);

    buttonPanel_ = new QWidget(panel_);
    buttonPanel_->setObjectName("ButtonPanel");
    // The layout must exist before the AddButton calls, which append to it. Their order is the
    // order on screen, from the big minus step to the big plus step.
    auto* six = new QHBoxLayout(buttonPanel_);
    six->setContentsMargins(0, 0, 0, 0);
    six->setSpacing(1);
    AddButton(buttonPanel_, "Minus1SpeedButton", "---", false, StepSize::Big, true);
    AddButton(buttonPanel_, "Minus2SpeedButton", "--", false, StepSize::Medium, true);
    AddButton(buttonPanel_, "Minus3SpeedButton", "-", false, StepSize::Small, true);
    AddButton(buttonPanel_, "Plus3SpeedButton", "+", true, StepSize::Small, true);
    AddButton(buttonPanel_, "Plus2SpeedButton", "++", true, StepSize::Medium, true);
    AddButton(buttonPanel_, "Plus1SpeedButton", "+++", true, StepSize::Big, true);
    layout->addWidget(buttonPanel_);

    simplePanel_ = new QWidget(panel_);
    simplePanel_->setObjectName("SimpleButtonPanel");
    auto* simple = new QHBoxLayout(simplePanel_);
    simple->setContentsMargins(0, 0, 0, 0);
    AddButton(simplePanel_, "MinusBitBtn", QString::fromUtf8("\u2212"), false, StepSize::Small, false);
    AddButton(simplePanel_, "PlusBitBtn", "+", true, StepSize::Small, false);
    layout->addWidget(simplePanel_);
}

// Creates a button at the end of the panel's row, watches it for Enter events, connects it and
// records it. The panel must already have a layout. A false hint also marks the button as one of
// the simple pair for LockSimpleButtons.
QAbstractButton* TWorkloadSelForm::AddButton(QWidget* panel, const char* name, const QString& text, bool up,
                                             StepSize size, bool hint) {
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(hint);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->installEventFilter(this);
    panel->layout()->addWidget(button);
    // The lambda carries the button along because the pressed signal does not say who sent it.
    connect(button, &QAbstractButton::pressed, this, Guarded([this, button] { ButtonPressed(button); }));
    connect(button, &QAbstractButton::released, this, Guarded(this, &TWorkloadSelForm::ButtonReleased));
    buttons_.push_back({button, up, size, hint});
    return button;
}

unsigned TWorkloadSelForm::StepOf(StepSize size) const {
    switch (size) {
        case StepSize::Small: return selection_.SmallStep();
        case StepSize::Medium: return selection_.MediumStep();
        case StepSize::Big: return selection_.BigStep();
    }
    // Reached only for a value outside the enum; the switch covers the three named sizes.
    return selection_.SmallStep();
}

void TWorkloadSelForm::SetRange(unsigned minimum, unsigned maximum, bool tenths, unsigned smallStep,
                                unsigned mediumStep, unsigned bigStep) {
    selection_.SetRange(minimum, maximum, tenths, smallStep, mediumStep, bigStep);
    ShowValue();
}

bool TWorkloadSelForm::SetValue(unsigned value) {
    // A refused value leaves the label as it was, and the caller learns of it by the result.
    if (!selection_.SetValue(value)) return false;
    ShowValue();
    return true;
}

void TWorkloadSelForm::SetValueOrMinimum(int value) {
    selection_.SetValueOrMinimum(value);
    ShowValue();
}

void TWorkloadSelForm::ShowValue() { valueLabel_->setText(QString::fromStdString(selection_.DisplayText())); }

// Picks the simple pair by its missing hint. SetButtonsEnabled writes the same enabled state on
// all buttons, so whichever of the two is called last decides.
void TWorkloadSelForm::LockSimpleButtons(bool locked) {
    for (const auto& b : buttons_)
        if (!b.hint) b.button->setEnabled(!locked);
}

void TWorkloadSelForm::SetButtonsEnabled(bool enabled) {
    for (const auto& b : buttons_) b.button->setEnabled(enabled);
}

void TWorkloadSelForm::ButtonPressed(QAbstractButton* button) {
    for (const auto& b : buttons_) {
        if (b.button != button) continue;
        selection_.Press(b.up, StepOf(b.size));
        ShowValue();
        // Gives the interval explicitly, so each press begins with the first delay, however short
        // the last run's had become.
        adjustTimer_.start(WorkloadSelection::kFirstRepeatMs);
    }
}

void TWorkloadSelForm::AdjustTimerTimer() {
    // Repeat supplies the wait before the next timeout. Setting it on the running timer restarts
    // the count with the new interval.
    adjustTimer_.setInterval(selection_.Repeat());
    ShowValue();
}

void TWorkloadSelForm::ButtonReleased() {
    adjustTimer_.stop();
    adjustTimer_.setInterval(WorkloadSelection::kFirstRepeatMs);
}

// Entering the panel clears both hints, and entering a button with a hint shows its own. The event
// is passed on to the base class, so the widgets still react to it themselves.
bool TWorkloadSelForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        if (watched == panel_) HideHints();
        for (const auto& b : buttons_)
            if (b.button == watched && b.hint) ShowHint(b.button);
    }
    return QWidget::eventFilter(watched, event);
}

void TWorkloadSelForm::ShowHint(QAbstractButton* button) {
    for (const auto& b : buttons_) {
        if (b.button != button) continue;
        QLabel* shown = b.up ? plusLabel_ : minusLabel_;
        QLabel* hidden = b.up ? minusLabel_ : plusLabel_;
        // The text is made on each hover, so it follows the step sizes of the latest SetRange.
        shown->setText(QString::fromStdString(selection_.StepHint(StepOf(b.size), b.up)));
        shown->show();
        hidden->hide();
    }
}

void TWorkloadSelForm::HideHints() {
    plusLabel_->hide();
    minusLabel_->hide();
}
