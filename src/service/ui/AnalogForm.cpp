/*
 * Shows the two settings of the analogue input, reads them when the dialog is built and writes
 * them back on Save. The traffic runs inside the splash helpers of DeviceDialog, which open the
 * link and hand the ergometer to a lambda; without an ergometer the lambda is not run. The extra
 * button calls SetRemote and sends no settings.
 */
#include "service/ui/AnalogForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "service/SmallDeviceRules.h"
#include "service/TesvalInterface.h"
#include "service/ui/TesvalConnectionForm.h"

namespace {

constexpr const char* kCaption = "Analog Control";

// Returns the spin box so that the caller can fill and read it. The range also applies to values
// from the device: setValue turns a 9 into 6 in a box of 1 to 6, and Save would then send 6.
QSpinBox* Variable(QWidget* window, QVBoxLayout* outer, const char* group, const char* name, int minimum,
                   int maximum, const char* explanation) {
    auto* box = new QGroupBox(group, window);
    auto* edit = new QSpinBox(box);
    edit->setObjectName(name);
    edit->setRange(minimum, maximum);
    auto* grid = new QGridLayout(box);
    grid->addWidget(edit, 0, 0);
    grid->addWidget(new QLabel(explanation, box), 0, 1);
    grid->setColumnStretch(1, 1);
    outer->addWidget(box);
    return edit;
}

}  // namespace

AnalogForm::AnalogForm(QWidget* parent) : DeviceDialog("TSAnalogForm", "Analog Setup", parent, kCaption) {
    auto* outer = new QVBoxLayout(this);
    max_ = Variable(this, outer, "Analog Max", "MaxEdit", 0, 5,
                    "This variable must be defined for the analogue control function to\n"
                    "be enabled. It will hold the servo reference value that will be\n"
                    "represented by a 5V input at the analogue input pin. The unit used\n"
                    "is the one used by the servo in the mode defined by the\n"
                    "analog.mode variable. This value is used for calculation of the\n"
                    "servo reference represented by the voltage on the analogue input pin.");
    mode_ = Variable(this, outer, "Analog Mode", "ModeEdit", 1, 6,
                     "This variable must be defined for the analogue control function to\n"
                     "be enabled. It is a numerical value, between 1 and 6, representing\n"
                     "the servo mode to use when the analogue control function is run.");
    QHBoxLayout* buttons = ButtonRow(true, false);
    onOff_ = new QPushButton("Turn &On", this);
    onOff_->setObjectName("OnOffButton");
    // Index 0 of the row is the stretch and index 1 is Save, so the new button lands to the left
    // of Save.
    buttons->insertWidget(1, onOff_);
    outer->addLayout(buttons);
    connect(saveButton_, &QPushButton::clicked, this, &AnalogForm::SaveButtonClick);
    connect(onOff_, &QPushButton::clicked, this, &AnalogForm::OnOffButtonClick);
    // Comes last because it needs the spin boxes and the saveButton_ that ButtonRow creates.
    ReadSettings();
}

void AnalogForm::ReadSettings() {
    const bool read = ReadWithSplash(2, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        max_->setValue(EnvInteger(ergometer, "env analog.max", 1));
        splash.Step();
        mode_->setValue(EnvInteger(ergometer, "env analog.mode", 1));
        splash.Step();
    });
    // Has to follow ReadWithSplash, which enables the buttons again as it returns. With nothing
    // read, the boxes hold no device values for Save to send back.
    if (!read) saveButton_->setEnabled(false);
}

void AnalogForm::SaveButtonClick() {
    if (!Confirm("Are you sure you want to save new analog settings?", kCaption)) return;
    SaveWithSplash(2, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        // The value goes out as decimal text, 3 as "3", and each variable counts as one of the two
        // splash steps.
        ergometer.SetEnv("analog.max", std::to_string(max_->value()));
        splash.Step();
        ergometer.SetEnv("analog.mode", std::to_string(mode_->value()));
        splash.Step();
    });
}

void AnalogForm::OnOffButtonClick() {
    if (!Confirm("Are you sure you want to turn on the analog control?", kCaption)) return;
    SaveWithSplash(2, [](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        ergometer.SetRemote();
        splash.Step();
    });
}
