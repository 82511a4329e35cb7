/*
 * Reads and saves the motor driver's current limit and lets the user jog the motor from three
 * exclusive buttons. The constructor builds the controls and then calls ReadSettings, so the spin
 * box is filled before the dialog is shown. Save and Jog both write the ergometer's motcur
 * variable: Save sends the spin box value, Jog a fixed current. Reading and saving go through the
 * splash helpers of DeviceDialog, while Jog talks directly to the interface that is currently
 * held.
 */
#include "service/ui/MotorBrakeForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "service/SmallDeviceRules.h"
#include "service/TesvalInterface.h"
#include "service/ui/TesvalConnectionForm.h"

MotorBrakeForm::MotorBrakeForm(QWidget* parent) : DeviceDialog("TMotorBrakeForm", "Motor", parent) {
    auto* limit = new QGroupBox("Current Limit of the Motor Driver", this);
    current_ = new QSpinBox(limit);
    current_->setObjectName("MotCSpinEdit");
    // QSpinBox clamps to this range, so a stored limit of 6000 would be shown as 5000, and Save
    // would then send 5000.
    current_->setRange(0, 5000);
    current_->setValue(200);
    auto* limitRow = new QHBoxLayout(limit);
    limitRow->addWidget(current_);
    limitRow->addWidget(new QLabel("mA", limit));
    limitRow->addStretch();

    auto* options = new QGroupBox("Options", this);
    auto* optionRow = new QHBoxLayout(options);
    direction_ = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap picture;
        // A pointer to member lets one loop connect each button to its own handler.
        void (MotorBrakeForm::*click)();
    } jogs[] = {
        {"BackSpeedButton", "Backward", QStyle::SP_MediaSeekBackward, &MotorBrakeForm::BackSpeedButtonClick},
        {"StopSpeedButton", "Stop", QStyle::SP_MediaStop, &MotorBrakeForm::StopSpeedButtonClick},
        {"ForwardSpeedButton", "Forward", QStyle::SP_MediaSeekForward, &MotorBrakeForm::ForwardSpeedButtonClick},
    };
    // The order of the table matters: the handlers find their button by its position in the group,
    // 0 for Backward, 1 for Stop and 2 for Forward.
    for (const auto& jog : jogs) {
        auto* button = new QToolButton(options);
        button->setObjectName(jog.name);
        button->setText(jog.caption);
        button->setIcon(style()->standardIcon(jog.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        direction_->addButton(button);
        optionRow->addWidget(button);
        connect(button, &QToolButton::clicked, this, jog.click);
    }
    direction_->buttons().at(1)->setChecked(true);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(limit);
    outer->addWidget(options);
    outer->addLayout(ButtonRow(true, true));
    connect(saveButton_, &QPushButton::clicked, this, &MotorBrakeForm::SaveButtonClick);
    // This comes last because it writes to current_, which must exist by then.
    ReadSettings();
}

void MotorBrakeForm::ReadSettings() {
    ReadWithSplash(
        1,
        [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
            current_->setValue(EnvInteger(ergometer, "env motcur", 200));
            splash.Step();
        },
        false);
}

void MotorBrakeForm::SaveButtonClick() {
    SaveWithSplash(1, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        // The servo is switched off before the limit is written, whereas Jog switches it on before
        // writing its current.
        ergometer.SetEnv("servo", "off");
        ergometer.SetEnv("motcur", std::to_string(current_->value()));
        splash.Step();
    });
}

void MotorBrakeForm::Jog(int current) {
    TesvalInterface* ergometer = Link().Current();
    // With no interface held there is nothing to drive, so the click only changes which button is
    // checked.
    if (!ergometer) return;
    ergometer->SetServo(true);
    ergometer->SetEnv("motcur", std::to_string(current));
}

void MotorBrakeForm::ForwardSpeedButtonClick() {
    // A click has already checked the button; this keeps the group right when the method is called
    // directly. setChecked does not emit clicked, so the handler is not entered again.
    direction_->buttons().at(2)->setChecked(true);
    Jog(-50);
}

void MotorBrakeForm::BackSpeedButtonClick() {
    direction_->buttons().at(0)->setChecked(true);
    Jog(200);
}

void MotorBrakeForm::StopSpeedButtonClick() { direction_->buttons().at(1)->setChecked(true); }
