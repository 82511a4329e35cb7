/*
 * A step may cross 0 or 99, and the carry then lands in the whole-part box that the caller passed
 * in.
 */
#include "service/ui/HundredthsSpinBox.h"

#include "service/ServiceSetup.h"

HundredthsSpinBox::HundredthsSpinBox(QSpinBox* whole, QWidget* parent) : QSpinBox(parent), whole_(whole) {
    setRange(0, 99);
    setWrapping(false);
}

void HundredthsSpinBox::stepBy(int steps) {
    int whole = whole_->value();
    int hundredths = value();
    // The raw sum goes in, since setValue alone would cut 99 + 1 back to 99 and lose the carry.
    CarryHundredths(value() + steps, whole, hundredths);
    whole_->setValue(whole);
    setValue(hundredths);
    selectAll();
}

QString HundredthsSpinBox::textFromValue(int value) const { return QString("%1").arg(value, 2, 10, QChar('0')); }

QAbstractSpinBox::StepEnabled HundredthsSpinBox::stepEnabled() const {
    // Both arrows stay enabled at 0 and 99, where QSpinBox would disable one and block the carry.
    return isEnabled() && !isReadOnly() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}
