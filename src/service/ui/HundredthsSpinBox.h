#pragma once
#include <QSpinBox>

// The hundredths of a two-part number: always two digits, and spinning past
// either end carries into the whole part.
class HundredthsSpinBox : public QSpinBox {
    Q_OBJECT
public:
    HundredthsSpinBox(QSpinBox* whole, QWidget* parent);

    void stepBy(int steps) override;

protected:
    QString textFromValue(int value) const override;
    StepEnabled stepEnabled() const override;

private:
    QSpinBox* whole_;
};
