/*
 * Builds the Service Setup dialog and moves its values between the controls and the ergometer. The
 * constructor first shows the initial lastKnown_ and then reads the ergometer; Save sends the
 * controls' state together with lastKnown_ and puts the numbers it gets back on screen. Show and
 * Controls are the two directions between values and widgets, so a new setting has to be added to
 * both. Access to the ergometer runs inside ReadWithSplash and SaveWithSplash, whose splash
 * advances through the callback given to the read and save functions.
 */
#include "service/ui/ServiceSetupForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "service/ui/HundredthsSpinBox.h"
#include "service/ui/RadioGroup.h"
#include "service/ui/TesvalConnectionForm.h"

namespace {

// A number box from 0 to `maximum`. The range must come before the value, because setValue clamps
// to the range and a new QSpinBox ends at 99.
QSpinBox* UpDown(const QString& name, int maximum, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, maximum);
    // The arrows stop at the ends and do not jump from the maximum to 0.
    box->setWrapping(false);
    box->setValue(value);
    return box;
}

QLabel* Explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    return label;
}

// "Reference:" [edit] "rpm", then the explanation below.
void AddValueRow(QGridLayout* grid, int row, const QString& caption, QSpinBox* box, const QString& unit,
                 const QString& explanation, QWidget* parent) {
    // Each call fills two grid rows, `row` and `row + 1`, so the next caller must start two
    // further on: 0, then 2.
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(unit, parent), row, 2);
    grid->addWidget(Explanation(explanation, parent), row + 1, 0, 1, 4);
}

}  // namespace

ServiceSetupForm::ServiceSetupForm(QWidget* parent) : DeviceDialog("TServiceSetupForm", "Service Setup", parent) {
    auto* pedal = new QGroupBox("Pedal measurement", this);
    pedalReference_ = UpDown("PRefEdit", 1000, 65, pedal);
    pedalMinimum_ = UpDown("PMinEdit", 1000, 30, pedal);
    auto* pedalGrid = new QGridLayout(pedal);
    AddValueRow(pedalGrid, 0, "Reference", pedalReference_, "rpm",
                "This reference is the pedal speed that will light\nthe two centre LEDs of the LED-array.", pedal);
    AddValueRow(pedalGrid, 2, "Minimum", pedalMinimum_, "rpm",
                "Minimum pedal speed. At lower pedal speed the \nservo will set the brake force to 5 Newtons.",
                pedal);
    // The empty fourth column takes the spare width and keeps caption, box and unit together.
    pedalGrid->setColumnStretch(3, 1);

    auto* astrand = new QGroupBox("Automatic Astrand test", this);
    maxDeviation_ = UpDown("MaxPulseEdit", 250, 5, astrand);
    auto* astrandGrid = new QGridLayout(astrand);
    AddValueRow(astrandGrid, 0, "Max deviation", maxDeviation_, "bpm",
                "The maximum heart rate deviation accepted\nwhen automatically trying to finish an Åstrand\n"
                "If the heart rate was not stable during the last\nminute the test is prolonged by 15 seconds.",
                astrand);
    astrandGrid->setColumnStretch(3, 1);

    auto* cycle = new QGroupBox("Cykle constant", this);
    // The constant is split over two boxes: 1.04 is 1 here and 4 hundredths in the next one.
    cycleWhole_ = UpDown("CykelEdit", 9, 1, cycle);
    cycleHundredths_ = new HundredthsSpinBox(cycleWhole_, cycle);
    cycleHundredths_->setObjectName("CykelDecEdit");
    auto* cycleGrid = new QGridLayout(cycle);
    cycleGrid->addWidget(cycleWhole_, 0, 0);
    cycleGrid->addWidget(new QLabel(".", cycle), 0, 1);
    cycleGrid->addWidget(cycleHundredths_, 0, 2);
    cycleGrid->setColumnStretch(3, 1);
    cycleGrid->addWidget(
        Explanation("Power on the bike can be corrected to the pedals or to the flywheel.\n"
                    "Note! In the Astrand test the power is calculated on the flywheel.\n"
                    "Default value is 1.00 which means there is no extra adjustment done\n"
                    "for the transmission loss. If for example setting is 1.04 this means\n"
                    "that the loss is calculated to 4%.",
                    cycle),
        1, 0, 1, 4);

    // Show and Controls exchange the position of the chosen entry, not its text. Reordering the
    // captions of this or the following groups would change the meaning of what is read and saved.
    buzzer_ = new RadioGroup("BuzzerRadioGroup", "Internal Buzzer",
                             {"Beep at every heartbeat (if possible)", "Beep at the rate of the metronome", "Off"},
                             this);
    distance_ = new RadioGroup("DistanceRadioGroup", "Distance unit", {"km", "miles"}, this);
    weight_ = new RadioGroup("WeightRadioGroup", "Weight unit", {"kg", "pounds"}, this);
    led_ = new RadioGroup("LedRadioGroup", "LED lights",
                          {"Blink at every heartbeat", "Blink at the rate of the metronome"}, this);
    bel_ = new RadioGroup("BelRadioGroup", "BEL(ASCII 7) character",
                          {"Send at every heartbeat", "Send at the rate of the metronome"}, this);
    auto* warnings = new QGroupBox("Warnings", this);
    alarm_ = new QCheckBox("Alarm when heartrate too high", warnings);
    alarm_->setObjectName("PCheckCheckBox");
    (new QVBoxLayout(warnings))->addWidget(alarm_);

    auto* left = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{pedal, astrand, cycle}) left->addWidget(w);
    left->addStretch();
    auto* units = new QHBoxLayout;
    units->addWidget(distance_);
    units->addWidget(weight_);
    auto* right = new QVBoxLayout;
    right->addWidget(buzzer_);
    right->addLayout(units);
    for (QWidget* w : std::initializer_list<QWidget*>{led_, bel_, warnings}) right->addWidget(w);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(ButtonRow(true, true));
    connect(saveButton_, &QPushButton::clicked, this, &ServiceSetupForm::SaveButtonClick);
    connect(defaultButton_, &QPushButton::clicked, this, &ServiceSetupForm::DefaultButtonClick);

    // Fills the controls before the ergometer is asked, so they hold defined values even if the
    // read fails.
    Show(lastKnown_);
    // Comes last because a failed read disables the buttons and all the input controls, which must
    // exist by then.
    ReadSettings();
}

void ServiceSetupForm::ReadSettings() {
    const bool read = ReadWithSplash(kServiceSetupSteps, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        // lastKnown_ is assigned only when ReadServiceSetup returns, so an exception from it
        // leaves the earlier values in place.
        lastKnown_ = ReadServiceSetup(ergometer, [&splash] { splash.Step(); });
        Show(lastKnown_);
    });
    if (read) return;
    // After a failed read the controls show values that did not come from the ergometer. Disabling
    // them together with Save keeps those from being written to it. Nothing in this class enables
    // them again.
    for (QWidget* w : std::initializer_list<QWidget*>{saveButton_, defaultButton_, weight_, distance_, led_, buzzer_,
                                                     bel_, alarm_, pedalReference_, pedalMinimum_, maxDeviation_,
                                                     cycleWhole_, cycleHundredths_})
        w->setEnabled(false);
}

void ServiceSetupForm::SaveButtonClick() {
    // Without a yes nothing is sent, and the controls keep what was entered.
    if (!Confirm(kSaveValuesQuestion, "Service Setup")) return;
    SaveWithSplash(kServiceSetupSteps, [this](TesvalInterface& ergometer, TesvalConnectionForm& splash) {
        // Controls() is called inside the callback, so it takes the state of the widgets at the
        // moment of saving.
        const ServiceSetupValues after = SaveServiceSetup(ergometer, Controls(), lastKnown_, [&splash] { splash.Step(); });
        // Only the five number boxes are set from the result; the radio groups and the check box
        // stay as the user left them.
        pedalReference_->setValue(after.pedalReference);
        pedalMinimum_->setValue(after.pedalMinimum);
        maxDeviation_->setValue(after.maxDeviation);
        cycleWhole_->setValue(after.cycleWhole);
        cycleHundredths_->setValue(after.cycleHundredths);
    });
}

// Puts the values of a newly made ServiceSetupValues on screen. The ergometer is not contacted
// here; that takes a Save.
void ServiceSetupForm::DefaultButtonClick() {
    lastKnown_ = ServiceSetupValues();
    Show(lastKnown_);
}

void ServiceSetupForm::Show(const ServiceSetupValues& v) {
    weight_->SetItemIndex(v.weight);
    distance_->SetItemIndex(v.distance);
    led_->SetItemIndex(v.led);
    buzzer_->SetItemIndex(v.buzzer);
    bel_->SetItemIndex(v.bel);
    // The alarm is held as text: exactly "off" clears the box, and any other text, an empty one
    // included, ticks it.
    alarm_->setChecked(v.alarm != "off");
    // The boxes clamp what they are given: a pedal reference of 1200 would be shown as 1000.
    pedalReference_->setValue(v.pedalReference);
    pedalMinimum_->setValue(v.pedalMinimum);
    maxDeviation_->setValue(v.maxDeviation);
    cycleWhole_->setValue(v.cycleWhole);
    cycleHundredths_->setValue(v.cycleHundredths);
}

// The reverse of Show, except that the numbers leave as text.
ServiceSetupControls ServiceSetupForm::Controls() const {
    ServiceSetupControls c;
    c.weight = weight_->ItemIndex();
    c.distance = distance_->ItemIndex();
    c.led = led_->ItemIndex();
    c.buzzer = buzzer_->ItemIndex();
    c.bel = bel_->ItemIndex();
    c.alarm = alarm_->isChecked();
    // cleanText gives the box's text without surrounding blanks, so a reference of 65 is passed on
    // as "65" and not as a number.
    c.pedalReference = pedalReference_->cleanText().toStdString();
    c.pedalMinimum = pedalMinimum_->cleanText().toStdString();
    c.maxDeviation = maxDeviation_->cleanText().toStdString();
    c.cycleWhole = cycleWhole_->cleanText().toStdString();
    c.cycleHundredths = cycleHundredths_->cleanText().toStdString();
    return c;
}
