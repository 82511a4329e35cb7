/*
 * Shows a cadence beat on a row of lamps. metronomeTimer_ fires at the interval of the target rpm;
 * each beat lights the two centre lamps and the lamp at the position pacer_ gives, then
 * helperTimer_ puts the centre out after 100 ms. The position lamp stays lit until the next beat.
 */
#include "exercise/frame/ui/MetronomeForm.h"

#include <QHBoxLayout>

#include "base/ui/GuardedSlot.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "exercise/frame/ui/WindowCaption.h"

TMetronomeForm::TMetronomeForm(QWidget* parent) : QWidget(parent) {
    setObjectName("MetronomeForm");
    setWindowTitle("Metronome");
    SetWindowCaption(this, TextCtrl::Instance().GetText("MetronomeForm", "Caption"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The order matters: leaving out RightMetronomeShape, the lamps fill row_ from 0 to 8, and
    // Lamp() finds position -4 at index 0 and LeftMetronomeShape, position 0, at index 4.
    const struct {
        const char* name;
        const char* colour;
    } lamps[] = {{"L4Shape", "red"},  {"L3Shape", "red"},   {"L2Shape", "yellow"},
                 {"L1Shape", "yellow"}, {"LeftMetronomeShape", "lime"}, {"RightMetronomeShape", "lime"},
                 {"R1Shape", "yellow"}, {"R2Shape", "yellow"}, {"R3Shape", "red"}, {"R4Shape", "red"}};
    int position = 0;
    for (const auto& l : lamps) {
        QFrame* lamp = run_window_parts::Lamp(this, l.name, l.colour, 13);
        layout->addWidget(lamp);
        if (QString(l.name) == "RightMetronomeShape")
            rightCentre_ = lamp;
        else
            row_[position++] = lamp;
    }
    helperTimer_.setInterval(100);
    helperTimer_.setSingleShot(true);
    connect(&metronomeTimer_, &QTimer::timeout, this, Guarded(this, &TMetronomeForm::MetronomeTimerTimer));
    connect(&helperTimer_, &QTimer::timeout, this, Guarded(this, &TMetronomeForm::HelperTimerTimer));
    HideLamps();
}

void TMetronomeForm::SetTargetRpm(unsigned rpm) {
    // No beat interval exists for 0 rpm, so the previous target stays.
    if (rpm == 0) return;
    pacer_.SetTargetRpm(rpm);
    metronomeTimer_.setInterval(static_cast<int>(MetronomePacer::BeatIntervalMs(rpm)));
}

void TMetronomeForm::Start() {
    pacer_.Start();
    // The first beat comes after one whole interval, not at once.
    metronomeTimer_.start();
}

void TMetronomeForm::Stop() {
    metronomeTimer_.stop();
    helperTimer_.stop();
    HideLamps();
}

void TMetronomeForm::HideLamps() {
    for (QFrame* lamp : row_) lamp->hide();
    rightCentre_->hide();
}

void TMetronomeForm::MetronomeTimerTimer() {
    HideLamps();
    Lamp(0)->show();
    rightCentre_->show();
    helperTimer_.start();
    // Lamp() does not check its index, so the beat must lie within -4..4. At 0 this is the left
    // centre lamp, which goes out with the flash and leaves the row dark until the next beat.
    Lamp(pacer_.Beat())->show();
}

void TMetronomeForm::HelperTimerTimer() {
    Lamp(0)->hide();
    rightCentre_->hide();
}
