/*
 * Builds the control-mode dialog and links it to a TesvalCmdCtrl that does its work on other
 * threads. The controller reports to QueuedView, which turns a report into a queued call on the
 * form, so widgets and the rebooting_ flag are touched on the GUI thread. Control goes the other
 * way through SaveButtonClick, which hands the chosen type to the controller and locks the dialog
 * until CloseDialog arrives. Status texts change the window's size, and resizeEvent then moves it
 * back into its area.
 */
#include "device/ui/ResetCmdForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/ScreenFit.h"
#include "base/ui/Translate.h"
#include "device/ui/CommandTypeGroup.h"

// Carries every report of the reset's threads to the GUI thread. A report
// that arrives after the dialog is gone is dropped by Qt.
class TResetCmdForm::QueuedView : public TesvalCmdView {
public:
    explicit QueuedView(TResetCmdForm& form) : form_(&form) {}

    void SetProgress(int position) override {
        Post([](TResetCmdForm& f, int n) { f.ProgressBar->setValue(n); }, position);
    }
    void SetStatusText(const std::string& text) override {
        const QString qtext = QString::fromStdString(text);
        // The text is converted and captured by value, because the caller's string may be gone by
        // the time the GUI thread runs the call.
        QMetaObject::invokeMethod(form_, [f = form_, qtext] { f->ShowStatus(qtext); }, Qt::QueuedConnection);
    }
    void SetWaiting(bool on) override {
        Post([](TResetCmdForm& f, int o) { o ? f.PointTimer->start() : f.PointTimer->stop(); }, on ? 1 : 0);
    }
    void SetChoiceEnabled(bool on) override {
        // rebooting_ is read when the call is delivered, not when it is posted, so an enable
        // report already queued at the moment of saving cannot reopen the choice.
        Post([](TResetCmdForm& f, int o) {
            // Once the new type is on its way the choice stays closed.
            f.TypeRadioGroup->setEnabled(o && !f.rebooting_);
            f.SaveButton->setEnabled(o && !f.rebooting_);
        }, on ? 1 : 0);
    }
    void SetCommandType(int type) override {
        Post([](TResetCmdForm& f, int n) { f.TypeRadioGroup->SetItemIndex(n); }, type);
    }
    void CloseDialog() override {
        Post([](TResetCmdForm& f, int) {
            // Cleared before accept() so that the dialog no longer counts as rebooting once it
            // ends.
            f.rebooting_ = false;
            f.accept();
        }, 0);
    }

private:
    // The form pointer and the value are copied into the queued call. The form is also its context
    // object, which makes Qt run it on the form's thread and discard it if the form is destroyed
    // first.
    template <class Apply>
    void Post(Apply apply, int value) {
        QMetaObject::invokeMethod(form_, [f = form_, apply, value] { apply(*f, value); }, Qt::QueuedConnection);
    }

    QPointer<TResetCmdForm> form_;
};

TResetCmdForm::TResetCmdForm(int portNumber, QWidget* owner, DeviceToolTiming timing)
    : QDialog(owner), portNumber_(portNumber) {
    setObjectName("ResetCmdForm");
    setWindowTitle("Change Control Mode");
    MainLabel = new QLabel("Initializing serial port...", this);
    MainLabel->setObjectName("MainLabel");
    QFont bold = MainLabel->font();
    bold.setBold(true);
    MainLabel->setFont(bold);
    MainLabel->setMinimumWidth(360);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 10);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    TypeRadioGroup = new CommandTypeGroup(this);
    TypeRadioGroup->setEnabled(false);
    AbortBitBtn = new QPushButton("&Abort", this);
    AbortBitBtn->setObjectName("AbortBitBtn");
    SaveButton = new QPushButton("&Save", this);
    SaveButton->setObjectName("SaveButton");
    SaveButton->setEnabled(false);
    PointTimer = new QTimer(this);
    PointTimer->setObjectName("PointTimer");
    PointTimer->setInterval(1000);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MainLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(TypeRadioGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(AbortBitBtn);
    layout->addLayout(buttons);
    // Ties the window to its layout's size hint: a longer status text enlarges the dialog by
    // itself, which leads to resizeEvent.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(AbortBitBtn, &QPushButton::clicked, this, &TResetCmdForm::reject);
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &TResetCmdForm::SaveButtonClick));
    connect(PointTimer, &QTimer::timeout, this, Guarded(this, &TResetCmdForm::PointTimerTimer));
    TranslateForm();

    // The controller keeps reporting to the view, so the view must exist first. Start() comes last
    // because reports may follow at once and they use the widgets made above.
    view_ = std::make_unique<QueuedView>(*this);
    ctrl_ = std::make_unique<TesvalCmdCtrl>(portNumber, *view_, timing);
    ctrl_->Start();
}

// Ends the controller while the view and the widgets still exist; the base class deletes the child
// widgets only later.
TResetCmdForm::~TResetCmdForm() { ctrl_.reset(); }

void TResetCmdForm::TranslateForm() {
    setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("ResetCmdForm", "Caption")));
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* control : {static_cast<QWidget*>(MainLabel), static_cast<QWidget*>(SaveButton),
                             static_cast<QWidget*>(AbortBitBtn), static_cast<QWidget*>(TypeRadioGroup)})
        TranslateControl("ResetCmdForm", control);
    for (QWidget* item : TypeRadioGroup->Items()) TranslateControl("ResetCmdForm", item);
}

void TResetCmdForm::SaveButtonClick() {
    const int type = TypeRadioGroup->ItemIndex();
    // Without a selection (index -1), or when the controller does not take the type, nothing is
    // locked and the operator can try again.
    if (type < 0 || !ctrl_->SendCommandType(type)) return;
    rebooting_ = true;
    SaveButton->setEnabled(false);
    TypeRadioGroup->setEnabled(false);
    AbortBitBtn->setEnabled(false);
}

void TResetCmdForm::PointTimerTimer() {
    ShowStatus(QString::fromStdString(TextCtrl::Instance().GetText("ResetCmdForm", "_SwitchOnOff")) +
               QString(dots_, '.'));
    // The count runs 0, 1, ... 6 and then starts again at 0, so the text repeats after seven ticks
    // of the timer.
    dots_ = dots_ > 5 ? 0 : dots_ + 1;
}

void TResetCmdForm::reject() {
    // The ergometer is rebooting with its new type; leaving now would cut the wait short.
    if (rebooting_) return;
    QDialog::reject();
}

void TResetCmdForm::ShowStatus(const QString& text) { screen_fit::ShowWithin(*MainLabel, *this, text, Area()); }

void TResetCmdForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // It grows to the right and down from where it opened, centred for its first texts.
    if (isVisible()) screen_fit::MoveWithin(*this, Area());
}

QRect TResetCmdForm::Area() const { return area_ ? *area_ : screen_fit::AvailableArea(*this); }
