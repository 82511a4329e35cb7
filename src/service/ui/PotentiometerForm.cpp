/*
 * Shows two stored pendulum positions and a live reading in kp. The constructor builds the labels
 * and calls ReadStoredPositions, which starts the timer only if that read succeeds. From then on
 * each tick takes one reading over the same link, unless the dialog is busy or no interface is
 * held. The explanation text is sized separately, because its height depends on the font.
 */
#include "service/ui/PotentiometerForm.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "service/DeviceReplies.h"
#include "service/ServiceSettings.h"
#include "service/SmallDeviceRules.h"
#include "service/ui/TesvalConnectionForm.h"

namespace {
// The object name lets the label be found from outside; the "0" stands until a reading replaces
// it.
QLabel* Value(const char* name, QWidget* parent) {
    auto* label = new QLabel("0", parent);
    label->setObjectName(name);
    return label;
}
}  // namespace

PotentiometerForm::PotentiometerForm(QWidget* parent)
    : DeviceDialog("TSPotentiometerForm", "Potentiometer", parent), timer_(new QTimer(this)) {
    auto* stored = new QGroupBox("Pontentiometer values stored in the memory", this);
    pot0_ = Value("PotLabel", stored);
    pot6_ = Value("Pot6Label", stored);
    auto* storedRows = new QFormLayout(stored);
    storedRows->addRow("0 kp Position (10-100):", pot0_);
    storedRows->addRow("6 kp Position:", pot6_);

    auto* now = new QGroupBox("Current Position [kp]", this);
    current_ = Value("CurrentLabel", now);
    advice_ = new QLabel(
        "This value should equal to the pendulum indicator. Move the pendulum to see if these values match.", now);
    advice_->setObjectName("AdviceLabel");
    advice_->setWordWrap(true);
    // FitExplanation measures the text at this width, so it must be set before the call below.
    advice_->setMinimumWidth(220);
    FitExplanation();
    auto* nowRow = new QHBoxLayout(now);
    nowRow->addWidget(current_);
    nowRow->addWidget(advice_, 1);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(stored);
    outer->addWidget(now);
    outer->addLayout(ButtonRow(false, false));

    timer_->setObjectName("Timer");
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &PotentiometerForm::TimerTimer);
    // Last, because it writes to the labels and may start timer_, whose interval and connection
    // must be in place.
    ReadStoredPositions();
}

void PotentiometerForm::FitExplanation() {
    // A window's layout does not ask a wrapped text for its height at the width it gets; the
    // text is never narrower than its minimum width, so that height is always enough.
    advice_->setMinimumHeight(advice_->heightForWidth(advice_->minimumWidth()));
}

void PotentiometerForm::changeEvent(QEvent* event) {
    // A new font changes how the text wraps, so the old minimum height could cut it off. The event
    // still goes on to the base class.
    if (event->type() == QEvent::FontChange) FitExplanation();
    DeviceDialog::changeEvent(event);
}

void PotentiometerForm::ReadStoredPositions() {
    const bool read = ReadWithSplash(1, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        pot0_->setText(QString::fromStdString(ReplyText(ergometer.GetEnv("env pot0"))));
        pot6_->setText(QString::fromStdString(ReplyText(ergometer.GetEnv("env pot6"))));
        splash.Step();
    });
    if (read) {
        // The first tick comes one interval later, so the current position keeps its "0" for about
        // a second after opening.
        timer_->start();
        return;
    }
    // Dashes replace the zeros, which could be taken for real positions.
    for (QLabel* label : {pot0_, pot6_, current_}) label->setText("-");
}

void PotentiometerForm::TimerTimer() {
    // A tick that comes while a reading is still on the wire is skipped.
    if (IsBusy()) return;
    TesvalInterface* ergometer = Link().Current();
    // The link can be without an interface at a tick; the last reading then stays on screen and
    // the next tick tries again.
    if (!ergometer) return;
    const float kp = PendulumReading(*ergometer, ServiceSettings::Instance().Flywheel);
    current_->setText(QString::fromStdString(FixedTwoDecimals(kp)));
}

// True only after a successful read of the stored positions, since nothing else starts the timer.
bool PotentiometerForm::IsRefreshing() const { return timer_->isActive(); }
