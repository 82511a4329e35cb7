#include "exercise/astrand/ui/AutomaticWorkloadForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ui/WindowCaption.h"

TAutomaticWorkloadForm::TAutomaticWorkloadForm(QWidget* parent, int stepMs) : QDialog(parent) {
    setObjectName("AutomaticWorkloadForm");
    setWindowTitle("Workload Increase");
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* label1 = new QLabel("Workload will be increased:", this);
    label1->setObjectName("Label1");
    IncreaseLabel = new QLabel("0 kpm/min", this);
    IncreaseLabel->setObjectName("IncreaseLabel");
    QFont bold = IncreaseLabel->font();
    bold.setBold(true);
    IncreaseLabel->setFont(bold);
    top->addWidget(label1, 0, 0);
    top->addWidget(IncreaseLabel, 0, 1);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);
    auto* label2 = new QLabel("Click 'Cancel'-button to cancel the increase.", this);
    label2->setObjectName("Label2");
    layout->addWidget(label2);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, kCountdownSteps);
    ProgressBar->setValue(kCountdownSteps);
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    OKBitBtn = new QPushButton("Increase", this);
    OKBitBtn->setObjectName("OKBitBtn");
    CancelBitBtn = new QPushButton("Cancel", this);
    CancelBitBtn->setObjectName("CancelBitBtn");
    buttons->addWidget(OKBitBtn);
    buttons->addStretch(1);
    buttons->addWidget(CancelBitBtn);
    layout->addLayout(buttons);
    connect(OKBitBtn, &QPushButton::clicked, this, Guarded(this, &TAutomaticWorkloadForm::OKBitBtnClick));
    connect(CancelBitBtn, &QPushButton::clicked, this,
            Guarded(this, &TAutomaticWorkloadForm::CancelBitBtnClick));

    timer_.setInterval(stepMs);
    connect(&timer_, &QTimer::timeout, this, Guarded(this, &TAutomaticWorkloadForm::TimerTimer));
    TranslateForm();
}

void TAutomaticWorkloadForm::TranslateForm() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("AutomaticWorkloadForm", "Caption"));
    for (const char* name : {"Label1", "Label2", "OKBitBtn", "CancelBitBtn"})
        TranslateControl("AutomaticWorkloadForm", findChild<QWidget*>(name));
}

void TAutomaticWorkloadForm::SetIncrease(int increase) {
    increase_ = increase;
    const std::string format = TextCtrl::Instance().GetText("AutomaticWorkloadForm", "_IncreaseLabel");
    IncreaseLabel->setText(QString::fromStdString(FormatText(format, {increase})));
    ProgressBar->setValue(kCountdownSteps);
}

// Each question counts down from a full bar: a countdown left running by an
// earlier unattended question would otherwise shorten this one.
void TAutomaticWorkloadForm::showEvent(QShowEvent* event) {
    timer_.start();
    QDialog::showEvent(event);
}

void TAutomaticWorkloadForm::TimerTimer() {
    ProgressBar->setValue(ProgressBar->value() - 1);
    if (ProgressBar->value() <= 0) accept();
}

void TAutomaticWorkloadForm::OKBitBtnClick() { accept(); }

void TAutomaticWorkloadForm::CancelBitBtnClick() { reject(); }

// However the dialog closes (the buttons, the countdown, the window's close
// button), the countdown ends with it.
void TAutomaticWorkloadForm::done(int result) {
    timer_.stop();
    QDialog::done(result);
}
