#pragma once
// Asks the operator before an increase that the automatic workload control
// proposes; nobody answering confirms it after five countdown steps.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

class TAutomaticWorkloadForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCountdownSteps = 5;

    explicit TAutomaticWorkloadForm(QWidget* parent = nullptr, int stepMs = 1000);

    void SetIncrease(int increase);
    int Increase() const { return increase_; }

    QLabel* IncreaseLabel;
    QProgressBar* ProgressBar;
    QPushButton* OKBitBtn;
    QPushButton* CancelBitBtn;
    const QTimer& Timer() const { return timer_; }

public Q_SLOTS:
    void TimerTimer();
    void OKBitBtnClick();
    void CancelBitBtnClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TranslateForm();

    int increase_ = 0;
    QTimer timer_;
};
