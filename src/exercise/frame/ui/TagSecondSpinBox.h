#pragma once
// The tag editor's up-down: its value is always the second of a sample of the
// shown test, the second a tag is saved at. Its arrows, keys and wheel move
// from one sample to the next, so a test that skipped seconds is walked row by
// row; any other value it is given goes to the nearest sample's second.
#include <QSpinBox>

#include "exercise/frame/SampleSeconds.h"

class TagSecondSpinBox : public QSpinBox {
    Q_OBJECT
public:
    // Offers no second but 0 until it gets samples.
    explicit TagSecondSpinBox(QWidget* parent);

    // Walks these seconds from now on, between the smallest and the largest.
    // The value goes to the nearest of them without a signal: the owner shows
    // the change as it shows a new test.
    void SetSeconds(SampleSeconds seconds);
    const SampleSeconds& Seconds() const { return seconds_; }

    void stepBy(int steps) override;

Q_SIGNALS:
    // The value changed to the sample second `second`.
    void SecondChosen(int second);

private:
    void ValueChanged(int value);

    SampleSeconds seconds_;
};
