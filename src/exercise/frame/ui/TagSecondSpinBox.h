#pragma once
// The tag editor's up-down: its value is always a second a tag can be saved
// at, that of a sample of the shown test or of a stored tag that has no
// sample. Its arrows, keys and wheel move from one such second to the next,
// so a test that skipped seconds is walked row by row and a tag without a
// sample is reached at its own second; any other value it is given goes to
// the nearest of them.
#include <QSpinBox>

#include "exercise/frame/SampleSeconds.h"

class TagSecondSpinBox : public QSpinBox {
    Q_OBJECT
public:
    // Offers no second but 0 until it gets samples or tags.
    explicit TagSecondSpinBox(QWidget* parent);

    // Walks these seconds from now on, between the smallest and the largest.
    // The value goes to the nearest of them without a signal: the owner shows
    // the change as it shows a new test.
    void SetSeconds(SampleSeconds seconds);
    const SampleSeconds& Seconds() const { return seconds_; }
    // The tag without a sample at `second` was removed: its second is walked
    // no more, and a value standing there goes to the nearest second left,
    // with the signal, as any move does.
    void DropTagSecond(int second);

    void stepBy(int steps) override;

Q_SIGNALS:
    // The value changed to `second`, a sample's or a tag's without a sample.
    void SecondChosen(int second);

private:
    void ValueChanged(int value);

    SampleSeconds seconds_;
};
