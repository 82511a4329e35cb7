#include "exercise/frame/ui/TagSecondSpinBox.h"

#include <QSignalBlocker>

TagSecondSpinBox::TagSecondSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(0, 0);
    connect(this, &QSpinBox::valueChanged, this, &TagSecondSpinBox::ValueChanged);
}

void TagSecondSpinBox::SetSeconds(SampleSeconds seconds) {
    const QSignalBlocker blocker(this);
    seconds_ = std::move(seconds);
    setRange(seconds_.Smallest(), seconds_.Largest());
    setValue(seconds_.Nearest(value()).value_or(0));
}

void TagSecondSpinBox::DropTagSecond(int second) {
    const int from = value();
    seconds_.DropTagSecond(second);
    const int to = seconds_.Nearest(from).value_or(0);
    {
        const QSignalBlocker blocker(this);
        setRange(seconds_.Smallest(), seconds_.Largest());
        setValue(to);
    }
    if (to != from) Q_EMIT SecondChosen(to);
}

void TagSecondSpinBox::stepBy(int steps) {
    if (const auto second = seconds_.Step(value(), steps)) setValue(*second);
    selectAll();
}

void TagSecondSpinBox::ValueChanged(int value) {
    const int second = seconds_.Nearest(value).value_or(value);
    if (second != value) {
        const QSignalBlocker blocker(this);
        setValue(second);
    }
    Q_EMIT SecondChosen(second);
}
