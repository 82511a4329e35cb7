/*
 * Shows the ergometer's cmdtype variable as four radio buttons. It is read when the dialog is
 * built; after a confirmation, Save writes the chosen value, has the ergometer save and reboot,
 * and closes the dialog.
 */
#include "service/ui/ECGForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "service/SmallDeviceRules.h"
#include "service/TesvalInterface.h"
#include "service/ui/RadioGroup.h"
#include "service/ui/TesvalConnectionForm.h"

namespace {
constexpr const char* kCaption = "Command Type";
}

ECGForm::ECGForm(QWidget* parent) : DeviceDialog("TECGForm", "Select External Device Type", parent, kCaption) {
    // The position in this list is the value of cmdtype, so the entries must stay in the order 0
    // to 3.
    type_ = new RadioGroup("TypeRadioGroup", "Command Type",
                           {"0 - PC / Terminal", "1 - Siemens MegaCart", "2 - Diverse EKG device", "3 - Other devices"},
                           this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(type_);
    outer->addLayout(ButtonRow(true, false));
    connect(saveButton_, &QPushButton::clicked, this, &ECGForm::SaveButtonClick);
    ReadSettings();
}

void ECGForm::ReadSettings() {
    const bool read = ReadWithSplash(1, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        type_->SetItemIndex(EnvInteger(ergometer, "env cmdtype", 0));
        splash.Step();
    });
    if (!read) saveButton_->setEnabled(false);
}

void ECGForm::SaveButtonClick() {
    // Kept word for word although it names the analog settings: users know this question.
    if (!Confirm("Are you sure you want to save new analog settings?\n\nThe ergometer will be rebooted.", kCaption))
        return;
    // Set only inside the lambda, so without an ergometer it stays false and the dialog remains
    // open.
    bool saved = false;
    SaveWithSplash(1, [&](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        ergometer.SetEnv("cmdtype", std::to_string(type_->ItemIndex()));
        splash.Step();
        SaveAndReboot(splash);
        saved = true;
    });
    // Waits until SaveWithSplash has returned, because the dialog counts as busy before that.
    if (saved) accept();
}
