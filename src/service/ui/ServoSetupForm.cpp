/*
 * Lets the user pick the unit the brake servo is controlled in and writes it to the ergometer.
 * Opening the window reads the device into lastKnown_, which Show copies into the radio groups.
 * Save compares the selected item with lastKnown_ and writes only when they differ.
 */
#include "service/ui/ServoSetupForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "service/ui/RadioGroup.h"
#include "service/ui/TesvalConnectionForm.h"

ServoSetupForm::ServoSetupForm(QWidget* parent) : DeviceDialog("TServoSetupForm", "Servo", parent) {
    mode_ = new RadioGroup("ModeRadioGroup", "Mode",
                           {"1 - Force in Newtons", "2 - Force in kp.", "3 - Power in watts.", "4 - Power in kpm/min",
                            "5 - Vo2 in ml/min/kg", "6 - Vo2 in l/min", "7 - Heart trainer. (BPM)"},
                           this);
    // The state read on opening is kept, not shown.
    state_ = new RadioGroup("StateRadioGroup", "Current state - If the brake servo is on", {"On", "Off"}, this);
    state_->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(mode_);
    outer->addWidget(state_);
    outer->addLayout(ButtonRow(true, true));
    connect(saveButton_, &QPushButton::clicked, this, &ServoSetupForm::SaveButtonClick);
    connect(defaultButton_, &QPushButton::clicked, this, &ServoSetupForm::DefaultButtonClick);

    Show(lastKnown_);
    // Comes last, because a failed read disables the buttons and the mode group, which must exist
    // by then.
    ReadSettings();
}

void ServoSetupForm::ReadSettings() {
    const bool read = ReadWithSplash(2, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        lastKnown_ = ReadServo(ergometer, [&splash] { splash.Step(); });
        Show(lastKnown_);
    });
    if (!read) {
        for (QWidget* w : std::initializer_list<QWidget*>{saveButton_, defaultButton_, mode_}) w->setEnabled(false);
    }
}

void ServoSetupForm::SaveButtonClick() {
    if (!Confirm("Are you sure you want to save new servo settings?", "Servo")) return;
    const int mode = mode_->ItemIndex();
    SaveWithSplash(2, [&](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        splash.Step();
        // Nothing is written or rebooted when the choice is unchanged, when the servo's state is
        // unknown or when the index is negative.
        if (mode != lastKnown_.mode && lastKnown_.state != ServoState::Unknown && mode >= 0) {
            // Items count from 0 and the device's modes from 1: "3 - Power in watts." has index 2
            // and is sent as srvmode 3.
            ergometer.SetEnv("srvmode", std::to_string(mode + 1));
            SaveAndReboot(splash);
            // Updated only after the reboot call returns; if that throws, lastKnown_ keeps the old
            // mode and still differs from the choice.
            lastKnown_.mode = mode;
        }
        splash.Step();
    });
}

void ServoSetupForm::DefaultButtonClick() {
    lastKnown_ = ServoValues();
    Show(lastKnown_);
}

void ServoSetupForm::Show(const ServoValues& values) {
    mode_->SetItemIndex(values.mode);
    state_->SetItemIndex(values.state == ServoState::On ? 0 : values.state == ServoState::Off ? 1 : -1);
}
