/*
 * Takes a brake weight either as kilograms and grams or as a percentage, and shows the fields of
 * one kind at a time. In the percentage kind the up-down's position, in tenths of a percent, is
 * the value that counts. Arrows change the position and then the text, while typed text is checked
 * at each change but reaches the position only when editing ends. SetPosition emits nothing, which
 * keeps the two directions from calling each other in a circle.
 */
#include "anaerobic/run/ui/BrakeWeightInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "anaerobic/run/BoutWeightRules.h"
#include "base/FormatSettings.h"

QSpinBox* ArrowsOnlySpinBox(const char* name, int minimum, int maximum, int step, int value,
                            QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // Set before the value, because a spin box clamps to its current range: under the default
    // maximum of 99, a start value of 500 would become 99.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    // The spin box's own read-only flag would stop its arrows too.
    if (auto* text = spin->findChild<QLineEdit*>()) text->setReadOnly(true);
    return spin;
}

UpDown::UpDown(const char* name, int minimum, int maximum, int value, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(std::clamp(value, minimum, maximum)) {
    setObjectName(name);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setAutoRepeat(true);
        // Pressing an arrow leaves the keyboard focus in the field that has it.
        arrow->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(arrow);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void UpDown::Step(int by) {
    const int before = position_;
    SetPosition(position_ + by);
    // A step against a bound is silent: at 1000, one more up is clamped back to 1000 and nothing
    // is emitted.
    if (position_ != before) Q_EMIT Moved(position_);
}

BrakeWeightInput::BrakeWeightInput(QWidget* parent) : QWidget(parent) {
    unit_ = new QLabel("kg", this);
    unit_->setObjectName("WeightTypeLabel");
    kg_ = ArrowsOnlySpinBox("WorkloadCSpinEdit", 0, 999, 1, 7, this);
    // The range goes one step past 0 and 900 at either end, so that an arrow can reach -100 or
    // 1000 and GramCSpinEditChange can carry it into the kilograms.
    grams_ = ArrowsOnlySpinBox("GramCSpinEdit", -100, 1000, 100, 500, this);
    gramLabel_ = new QLabel("g", this);
    gramLabel_->setObjectName("GramLabel");
    percent_ = new QLineEdit(this);
    percent_->setObjectName("PercentageEdit");
    percent_->setText(QString::fromStdString(Format::Fixed(7.5, 1)));
    percent_->setMaximumWidth(percent_->fontMetrics().horizontalAdvance("0000,00") + 16);
    // Position 75 matches the text 7.5 set above; the bounds 1 to 1000 stand for 0.1 to 100
    // percent.
    upDown_ = new UpDown("PercentageUpDown", 1, 1000, 75, this);

    // Only one kind shows: "7 kg 500 g", or "7,5 [arrows] % of body weight".
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part :
         {static_cast<QWidget*>(percent_), static_cast<QWidget*>(upDown_), static_cast<QWidget*>(kg_),
          static_cast<QWidget*>(unit_), static_cast<QWidget*>(grams_), static_cast<QWidget*>(gramLabel_)})
        layout->addWidget(part);
    layout->addStretch(1);

    // Connected after the start values are in, so filling the fields does not run these handlers.
    connect(grams_, &QSpinBox::valueChanged, this, &BrakeWeightInput::GramCSpinEditChange);
    connect(percent_, &QLineEdit::textChanged, this, &BrakeWeightInput::PercentageEditChange);
    connect(percent_, &QLineEdit::editingFinished, this, &BrakeWeightInput::PercentageEditExit);
    connect(upDown_, &UpDown::Moved, this, &BrakeWeightInput::ShowPosition);
    SetBrakeType(0);
}

void BrakeWeightInput::SetBrakeType(int brakeType) {
    brakeType_ = brakeType;
    const bool kg = brakeType == 0;
    kg_->setVisible(kg);
    grams_->setVisible(kg);
    gramLabel_->setVisible(kg);
    percent_->setVisible(!kg);
    upDown_->setVisible(!kg);
}

double BrakeWeightInput::Value() const {
    if (brakeType_ == 0) return bout_weight::Kilograms({kg_->value(), grams_->value()});
    // Read from the position, not the text: a typed number counts once PercentageEditExit has
    // taken it over.
    return bout_weight::Percent(upDown_->Position());
}

void BrakeWeightInput::GramCSpinEditChange() {
    const bout_weight::KgAndGrams carried = bout_weight::Carry({kg_->value(), grams_->value()});
    // Without the blockers, writing the carried grams back would emit valueChanged and enter this
    // handler again.
    const QSignalBlocker kgQuiet(kg_), gramsQuiet(grams_);
    kg_->setValue(carried.kg);
    grams_->setValue(carried.grams);
}

void BrakeWeightInput::PercentageEditChange() {
    const bool valid = bout_weight::ReadPercent(percent_->text().toStdString()).has_value();
    // Starts from the widget's own colours, so text that is a number again loses the red.
    QPalette colours = palette();
    if (!valid) {
        colours.setColor(QPalette::Base, Qt::red);
        colours.setColor(QPalette::Text, Qt::black);
    }
    percent_->setPalette(colours);
    // Only a flip is signalled, not each keystroke; percentValid_ starts true to match the number
    // first shown.
    if (valid == percentValid_) return;
    percentValid_ = valid;
    Q_EMIT PercentValidChanged(valid);
}

void BrakeWeightInput::PercentageEditExit() {
    upDown_->SetPosition(bout_weight::TenthsOf(percent_->text().toStdString()));
}

void BrakeWeightInput::ShowPosition(int position) {
    // Position 76 shows as 7.6. The new text also runs PercentageEditChange, which clears the red
    // left by an unreadable entry.
    percent_->setText(QString::fromStdString(Format::Fixed(bout_weight::Percent(position), 1)));
}
