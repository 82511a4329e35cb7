#include "service/ui/ResetCmdForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "service/ui/RadioGroup.h"
#include "service/ui/ScreenFit.h"

namespace {

constexpr QChar kWordJoiner(0x2060);

// Qt also wraps a line after a hyphen, which would split a device path
// ("/dev/serial/by-id/usb-…-port0") over two lines; a word joiner at each such
// place leaves white space the only place to wrap at. (A path wider than the
// screen arrives already broken.)
QString WrappingAtSpacesOnly(const QString& text) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString shown;
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size(); at = breaks.toNextBoundary()) {
        shown += QStringView(text).sliced(from, at - from);
        if (!text.at(at - 1).isSpace()) shown += kWordJoiner;
        from = at;
    }
    return shown += QStringView(text).sliced(from);
}

}  // namespace

ResetCmdForm::ResetCmdForm(std::function<void(int)> sendCommandType, QWidget* parent)
    : ExchangeDialog(parent), sendCommandType_(std::move(sendCommandType)) {
    setObjectName("TResetCmdForm");
    setWindowTitle("Change Control Mode");
    mainLabel_ = new QLabel(this);
    mainLabel_->setObjectName("MainLabel");
    QFont bold = mainLabel_->font();
    bold.setBold(true);
    mainLabel_->setFont(bold);
    mainLabel_->setWordWrap(true);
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
    Show(*mainLabel_, "Initializing serial port...");
}

void ResetCmdForm::SetProgress(int position) {
    progressBar_->setValue(position);
    progressBar_->repaint();
}

void ResetCmdForm::SetStatusText(const QString& text) {
    Show(*mainLabel_, text);
    FitTexts();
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
    Show(*refusalLabel_, text);
    refusalLabel_->setVisible(!text.isEmpty());
    FitTexts();
}

void ResetCmdForm::Show(QLabel& label, const QString& text) {
    label.setText(WrappingAtSpacesOnly(
        screen_fit::BrokenToWidth(text, label.fontMetrics(), screen_fit::LabelRoomWithin(*this, Area()))));
    label.setAccessibleName(text);
}

void ResetCmdForm::FitTexts() {
    // Before the dialog is shown, showing it sizes it after all its texts.
    if (!isVisible()) return;
    // The texts come while the dialog is on screen, and its layout gives a wrapped label
    // only the height the label asked for at first. Activating the layout widens the dialog
    // to a word that cannot wrap; it never shrinks, so the waiting dots do not make it jump.
    layout()->activate();
    resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
}

void ResetCmdForm::resizeEvent(QResizeEvent* event) {
    ExchangeDialog::resizeEvent(event);
    // It grows to the right and down from where it opened, centred for its first texts.
    if (isVisible()) screen_fit::MoveWithin(*this, Area());
}

QRect ResetCmdForm::Area() const { return area_ ? *area_ : screen_fit::AvailableArea(*this); }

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

QString ResetCmdForm::StatusText() const { return mainLabel_->accessibleName(); }

QString ResetCmdForm::RefusalText() const {
    return refusalLabel_->isHidden() ? QString() : refusalLabel_->accessibleName();
}

int ResetCmdForm::Progress() const { return progressBar_->value(); }

int ResetCmdForm::CommandType() const { return type_->ItemIndex(); }
