/*
 * Puts a BorgPrompt behind a set of widgets. The prompt's state and the ratings collected belong
 * to prompt_, and the inline accessors only read them there, while value_ holds the number now
 * entered and scaleShown_ whether the scale is open. Prompts are started and cancelled from
 * outside through the public methods.
 */
#pragma once
// The Borg scale panel of a run window: once a minute it blinks for 15
// seconds while the operator sets the rating, then stores the value shown.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "exercise/frame/BorgPrompt.h"

class TBorgsIndexForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCompactHeight = 87;
    static constexpr int kScaleHeight = 348;

    explicit TBorgsIndexForm(QWidget* parent = nullptr);

    void StartPrompt();
    void CancelPrompt();
    // Goes straight to prompt_ and touches no widget, so a rollback by itself redraws nothing.
    void RollBackTo(unsigned seconds) { prompt_.RollBackTo(seconds); }
    void Reset();
    std::vector<int> GetBorgValues() const { return prompt_.GetBorgValues(); }
    bool IsPrompting() const { return prompt_.IsPrompting(); }

    bool IsScaleShown() const { return scaleShown_; }
    int EnteredValue() const { return value_->value(); }
    // Answers from the prompt's state, not from a widget's colour.
    bool IsPanelLit() const { return prompt_.IsLit(); }

public Q_SLOTS:
    void BorgIndexTimerTimer();
    void ScaleButtonClick();
    void BorgLabelClick(QLabel* label);
    void BorgLabelMouseMove(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

private:
    void TranslateForm();
    void ShowPromptState();
    void ClearLabelHighlights();
    void FitHeight();

    BorgPrompt prompt_;
    QGroupBox* group_;
    QLabel* please_;
    QProgressBar* progress_;
    QFrame* valuePanel_;
    QSpinBox* value_;
    QPushButton* scaleButton_;
    QGroupBox* scaleGroup_;
    std::vector<QLabel*> scaleLabels_;
    // Held by value, so it ends with the form and cannot fire into a deleted one.
    QTimer timer_;
    bool scaleShown_ = false;
};
