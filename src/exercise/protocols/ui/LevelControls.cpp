/*
 * Joins a spin box, an optional tenths digit and a pair of arrows into one entry for a level.
 * Apply sets the mode's limits first; Level and SetLevel then convert between the two boxes and a
 * single number through those same limits. A change of the whole value runs BoundTenths, which
 * keeps the digit within what that value allows.
 */
#include "exercise/protocols/ui/LevelControls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

OneStepButtons::OneStepButtons(QSpinBox* target, const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(QString(name) + "Up");
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QString(name) + "Down");
    down_->setArrowType(Qt::DownArrow);
    // Holding an arrow repeats its click, and without a focus policy the arrows leave the keyboard
    // focus where it was.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    // setValue clamps to the target's range, so a click at either end changes nothing.
    QObject::connect(up_, &QToolButton::clicked, target, [target] { target->setValue(target->value() + 1); });
    QObject::connect(down_, &QToolButton::clicked, target, [target] { target->setValue(target->value() - 1); });
}

LevelControls::LevelControls(QWidget* parent, const LevelControlNames& names, int wholeMax, int position) {
    row_ = new QHBoxLayout;
    whole = new QSpinBox(parent);
    whole->setObjectName(names.whole);
    whole->setRange(0, wholeMax);
    whole->setSingleStep(10);
    whole->setValue(position);
    dot = new QLabel(".", parent);
    dot->setObjectName(names.dot);
    tenths = new QSpinBox(parent);
    tenths->setObjectName(names.tenths);
    tenths->setRange(0, 9);
    oneStep = new OneStepButtons(whole, names.oneStep, parent);
    row_->addWidget(whole, 1);
    row_->addWidget(oneStep);
    row_->addWidget(dot);
    row_->addWidget(tenths);
    dot->hide();
    tenths->hide();
    QObject::connect(whole, &QSpinBox::valueChanged, tenths, [this] { BoundTenths(); });
}

// limits_ must be stored before setRange: clamping the value there emits valueChanged, which runs
// BoundTenths. The call at the end covers the case where the value stayed the same and no signal
// came.
void LevelControls::Apply(const StepLevelLimits& limits, int wholeMin) {
    limits_ = limits;
    whole->setRange(limits.tenths ? 0 : wholeMin, static_cast<int>(limits.wholeMax));
    dot->setVisible(limits.tenths);
    tenths->setVisible(limits.tenths);
    BoundTenths();
}

void LevelControls::BoundTenths() {
    if (limits_.tenths) tenths->setMaximum(static_cast<int>(limits_.TenthsMax(static_cast<std::uint32_t>(whole->value()))));
}

std::uint32_t LevelControls::Level() const {
    return limits_.Level(static_cast<std::uint32_t>(whole->value()), static_cast<std::uint32_t>(tenths->value()));
}

// The whole part goes first because it moves the upper bound of the tenths; set the other way
// round, the digit could be clamped by the bound of the old value.
void LevelControls::SetLevel(std::uint32_t level) {
    whole->setValue(static_cast<int>(limits_.Whole(level)));
    if (limits_.tenths) tenths->setValue(static_cast<int>(limits_.Tenths(level)));
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (moveFocus_) {
                // The Tab passes through this same filter, which lets it by because it is not
                // Enter. sendEvent returns after delivery, so the event can live on the stack.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(watched, &tab);
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
