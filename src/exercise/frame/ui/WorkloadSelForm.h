/*
 * Wraps one WorkloadSelection, which holds the value and its steps, in a widget that adds the
 * display, the buttons and the repeat timer. Callers set range and value, and read the result
 * through GetValue and IsModified, while presses and timeouts change it in between. A single
 * button list serves both panels, so stepping, enabling and hints all work from it.
 */
#pragma once
// The workload selector tool window: a large number with plus and minus
// buttons that step on while held. Either six buttons (three step sizes each
// way) or the simple pair.
#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "exercise/frame/WorkloadSelection.h"

class TWorkloadSelForm : public QWidget {
    Q_OBJECT
public:
    TWorkloadSelForm(QWidget* parent, bool sixButtons);
    explicit TWorkloadSelForm(QWidget* parent = nullptr);

    void SetRange(unsigned minimum, unsigned maximum, bool tenths, unsigned smallStep, unsigned mediumStep,
                  unsigned bigStep);
    unsigned GetValue() { return selection_.GetValue(); }
    bool SetValue(unsigned value);
    void SetValueOrMinimum(int value);
    bool IsModified() const { return selection_.IsModified(); }
    void EnableButtons() { SetButtonsEnabled(true); }
    void DisableButtons() { SetButtonsEnabled(false); }
    void LockSimpleButtons(bool locked);
    // Neither shows the value; ShowValue does.
    void StepUp(unsigned step) { selection_.StepUp(step); }
    void StepDown(unsigned step) { selection_.StepDown(step); }
    void ShowValue();

    QString ShownValue() const { return valueLabel_->text(); }
    const QTimer& AdjustTimer() const { return adjustTimer_; }

public Q_SLOTS:
    // Public, so a repeat step can also be triggered without waiting for the timer.
    void AdjustTimerTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    enum class StepSize { Small, Medium, Big };
    QAbstractButton* AddButton(QWidget* panel, const char* name, const QString& text, bool up, StepSize size,
                               bool hint);
    unsigned StepOf(StepSize size) const;
    void ButtonPressed(QAbstractButton* button);
    void ButtonReleased();
    void SetButtonsEnabled(bool enabled);
    void ShowHint(QAbstractButton* button);
    void HideHints();

    struct StepButton {
        // The panel owns the button as its Qt parent; this list only points to it.
        QAbstractButton* button;
        bool up;
        StepSize size;
        // True for the six buttons, which show their step on hover, and false for the simple pair.
        bool hint;
    };

    WorkloadSelection selection_;
    QFrame* panel_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLabel* plusLabel_ = nullptr;
    QLabel* minusLabel_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QWidget* simplePanel_ = nullptr;
    std::vector<StepButton> buttons_;
    QTimer adjustTimer_;
};
