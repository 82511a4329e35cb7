#pragma once
// The new brake weight of a bout, as the protocol editor and the bout editor
// both take it: kg and g fields with arrows only (the grams carry into the
// kilograms) for weights in kg, or a percentage field with its up-down for
// weights in percent of body weight. The field follows its arrows, and a text
// that is no number turns it red until it is one again.
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// Two arrow buttons over a position within bounds.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(const char* name, int minimum, int maximum, int value, QWidget* parent);
    int Position() const { return position_; }
    // Held within the bounds; tells nobody.
    void SetPosition(int position);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

Q_SIGNALS:
    // The arrows moved the position.
    void Moved(int position);

private:
    void Step(int by);

    int minimum_, maximum_, position_;
    QToolButton* up_;
    QToolButton* down_;
};

class BrakeWeightInput : public QWidget {
    Q_OBJECT
public:
    explicit BrakeWeightInput(QWidget* parent);

    // 0: kg and g; otherwise the percentage.
    void SetBrakeType(int brakeType);
    // kg + g x 0.001, or the up-down's position x 0.1.
    double Value() const;
    bool PercentValid() const { return percentValid_; }

    QLabel* WeightTypeLabel() const { return unit_; }
    QSpinBox* WorkloadCSpinEdit() const { return kg_; }
    QSpinBox* GramCSpinEdit() const { return grams_; }
    QLineEdit* PercentageEdit() const { return percent_; }
    UpDown* PercentageUpDown() const { return upDown_; }

    // Leaving the percentage field: the up-down takes its value.
    void PercentageEditExit();

Q_SIGNALS:
    // The percentage field turned a number, or stopped being one.
    void PercentValidChanged(bool valid);

private:
    void GramCSpinEditChange();
    void PercentageEditChange();
    void ShowPosition(int position);

    int brakeType_ = 0;
    bool percentValid_ = true;
    QLabel* unit_;
    QSpinBox* kg_;
    QSpinBox* grams_;
    QLabel* gramLabel_;
    QLineEdit* percent_;
    UpDown* upDown_;
};

// A spin field whose value changes by its arrows only.
QSpinBox* ArrowsOnlySpinBox(const char* name, int minimum, int maximum, int step, int value, QWidget* parent);
