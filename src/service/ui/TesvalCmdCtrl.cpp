#include "service/ui/TesvalCmdCtrl.h"

#include <QStringList>

#include "service/ServiceTiming.h"
#include "service/ui/ResetCmdForm.h"
#include "service/ui/ServiceDialogs.h"

TesvalCmdCtrl::TesvalCmdCtrl(std::vector<int> ports, QWidget* parent)
    : ports_(std::move(ports)),
      dialog_(std::make_unique<ResetCmdForm>([this](int type) { SendCommandType(type); }, parent)) {
    for (int port : ports_) threads_.push_back(std::make_unique<TesvalCmdThread>(*this, port));
    NameRefusedPorts();
}

void TesvalCmdCtrl::NameRefusedPorts() {
    QStringList refusals;
    bool anyOpened = false;
    for (const auto& thread : threads_) {
        if (thread->Opening().IsRefused()) refusals << QString::fromStdString(thread->Opening().Refusal());
        anyOpened = anyOpened || thread->HasPort();
    }
    if (refusals.isEmpty()) return;
    const QString text = refusals.join('\n');
    // Posted behind the threads' own first reports, so that the waiting they switched on is ended after them.
    if (anyOpened) {
        // The ports that opened are still listened on; the refused ones would never answer.
        Post([this, text] { dialog_->SetRefusals(text); });
    } else {
        // Switching the ergometer off and on cannot help: nothing is left to wait on.
        Post([this, text] {
            dialog_->SetWaiting(false);
            dialog_->SetStatusText(text);
        });
    }
}

TesvalCmdCtrl::~TesvalCmdCtrl() {
    for (auto& thread : threads_) thread->RequestStop();
    for (auto& thread : threads_) {
        thread->Join();
        thread->ClosePort();
    }
    // Reports still queued for the dialog go with it.
    dialog_.reset();
}

int TesvalCmdCtrl::ShowDialog() {
    return dialog_->exec() == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Abort;
}

template <typename Call>
void TesvalCmdCtrl::Post(Call call) {
    QMetaObject::invokeMethod(dialog_.get(), std::move(call), Qt::QueuedConnection);
}

void TesvalCmdCtrl::SetProgress(int position) {
    Post([this, position] { dialog_->SetProgress(position); });
}

void TesvalCmdCtrl::SetStatusText(const std::string& text) {
    Post([this, text] { dialog_->SetStatusText(QString::fromStdString(text)); });
}

void TesvalCmdCtrl::SetWaiting(bool on) {
    Post([this, on] { dialog_->SetWaiting(on); });
}

void TesvalCmdCtrl::ErgometerFound(TesvalCmdThread& thread) {
    Post([this, found = &thread] { OnErgometerFound(found); });
}

void TesvalCmdCtrl::CommandTypeRead(int type) {
    Post([this, type] { OnCommandTypeRead(type); });
}

void TesvalCmdCtrl::OnErgometerFound(TesvalCmdThread* thread) {
    if (sending_) return;
    active_ = thread;
    dialog_->SetWaiting(false);
    for (auto& other : threads_)
        if (other.get() != thread) other->RequestStop();
}

void TesvalCmdCtrl::OnCommandTypeRead(int type) {
    // The ergometer may echo the new type; that is no reason to offer the choice again.
    if (sending_) return;
    dialog_->SetChoiceEnabled(true);
    dialog_->SetCommandType(type);
    dialog_->SetStatusText("Set the new command mode");
}

void TesvalCmdCtrl::SendCommandType(int type) {
    if (!active_ || sending_ || type < 0) return;
    sending_ = true;
    dialog_->SetBusy(true);
    dialog_->SetStatusText("Sending new command mode...");
    active_->QueueWrite("env cmdtype=" + std::to_string(type) + "\n\r");
    active_->QueueWrite("save\n\r");
    active_->QueueWrite("reboot\n\r");
    const ServiceTiming& timing = ServiceTiming::Current();
    timing.Pause(timing.resetSendPause);
    // The thread writes what is queued before it ends.
    active_->RequestStop();
    dialog_->SetChoiceEnabled(false);
    dialog_->SetProgress(0);
    dialog_->SetStatusText("Rebooting the ergometer...");
    for (int second = 1; second <= 10; ++second) {
        timing.Pause(timing.rebootStep);
        dialog_->SetProgress(second - 1);
    }
    active_->Join();
    active_->ClosePort();
    dialog_->CloseDialog();
}

void TesvalCmdCtrl::Install() {
    CommandModeReset::Install(
        [](const std::vector<int>& ports) { return TesvalCmdCtrl(ports).ShowDialog(); });
}
