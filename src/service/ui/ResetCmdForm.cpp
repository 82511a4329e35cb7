#include "service/ui/ResetCmdForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "service/ui/RadioGroup.h"

ResetCmdForm::ResetCmdForm(std::function<void(int)> sendCommandType, QWidget* parent)
    : ExchangeDialog(parent), sendCommandType_(std::move(sendCommandType)) {
    setObjectName("TResetCmdForm");
    setWindowTitle("Change Control Mode");
    mainLabel_ = new QLabel("Initializing serial port...", this);
    mainLabel_->setObjectName("MainLabel");
    QFont bold = mainLabel_->font();
    bold.setBold(true);
    mainLabel_->setFont(bold);
    mainLabel_->setMinimumWidth(320);
    refusalLabel_ = new QLabel(this);
    refusalLabel_->setObjectName("RefusalLabel");
    refusalLabel_->setWordWrap(true);
    refusalLabel_->hide();
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 10);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    type_ = new RadioGroup(
        "TypeRadioGroup", "Command Type",
        {"0 - PC / Terminal", "1 - Siemens MegaCart", "2 - Diverse EKG device", "3 - Other devices"}, this,
        2);
    type_->setEnabled(false);
    abortButton_ = new QPushButton("&Abort", this);
    abortButton_->setObjectName("AbortButton");
    saveButton_ = new QPushButton("&Save", this);
    saveButton_->setObjectName("SaveButton");
    saveButton_->setEnabled(false);
    connect(abortButton_, &QPushButton::clicked, this, &ResetCmdForm::reject);
    connect(saveButton_, &QPushButton::clicked, this, &ResetCmdForm::SaveButtonClick);

    pointTimer_ = new QTimer(this);
    pointTimer_->setObjectName("PointTimer");
    pointTimer_->setInterval(1000);
    connect(pointTimer_, &QTimer::timeout, this, &ResetCmdForm::PointTimerTimer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(abortButton_);
    buttons->addWidget(saveButton_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(mainLabel_);
    outer->addWidget(refusalLabel_);
    outer->addWidget(progressBar_);
    outer->addWidget(type_);
    outer->addLayout(buttons);
}

void ResetCmdForm::SetProgress(int position) {
    progressBar_->setValue(position);
    progressBar_->repaint();
}

void ResetCmdForm::SetStatusText(const QString& text) {
    mainLabel_->setText(text);
    mainLabel_->repaint();
}

void ResetCmdForm::SetWaiting(bool on) {
    if (on)
        pointTimer_->start();
    else
        pointTimer_->stop();
}

void ResetCmdForm::SetCommandType(int type) { type_->SetItemIndex(type); }

void ResetCmdForm::SetChoiceEnabled(bool on) {
    type_->setEnabled(on);
    saveButton_->setEnabled(on);
}

void ResetCmdForm::SetBusy(bool on) {
    busy_ = on;
    abortButton_->setEnabled(!on);
}

void ResetCmdForm::CloseDialog() {
    busy_ = false;
    accept();
}

void ResetCmdForm::SetRefusals(const QString& text) {
    refusalLabel_->setText(text);
    refusalLabel_->setVisible(!text.isEmpty());
}

void ResetCmdForm::PointTimerTimer() {
    SetStatusText("Switch power off and back on - Waiting" + QString(dots_, '.'));
    dots_ = dots_ > 5 ? 0 : dots_ + 1;
}

void ResetCmdForm::SaveButtonClick() {
    const int type = type_->ItemIndex();
    // "cmdtype=" without its digit enables Save with nothing chosen; there is nothing to send then.
    if (!saveButton_->isEnabled() || type < 0) return;
    SetChoiceEnabled(false);
    sendCommandType_(type);
}

bool ResetCmdForm::IsWaiting() const { return pointTimer_->isActive(); }

QString ResetCmdForm::StatusText() const { return mainLabel_->text(); }

QString ResetCmdForm::RefusalText() const {
    return refusalLabel_->isHidden() ? QString() : refusalLabel_->text();
}

int ResetCmdForm::Progress() const { return progressBar_->value(); }

int ResetCmdForm::CommandType() const { return type_->ItemIndex(); }
