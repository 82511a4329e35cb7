#include "service/ui/ServiceDialogs.h"

#include "service/ui/ServiceUiServices.h"

namespace {

int NotAvailable(QWidget* parent) {
    ServiceUiServices::Current().Message(parent, QMessageBox::Information, kServiceProgramTitle,
                                         "This function is not available yet.", QMessageBox::Ok);
    return QDialog::Rejected;
}

TesvalCmdCtrl::Runner& InstalledReset() {
    static TesvalCmdCtrl::Runner runner;
    return runner;
}

}  // namespace

ServiceDialogs& ServiceDialogs::Instance() {
    static ServiceDialogs dialogs;
    return dialogs;
}

void ServiceDialogs::Register(ServiceDialog dialog, Runner runner) { runners_[dialog] = std::move(runner); }

void ServiceDialogs::Unregister(ServiceDialog dialog) { runners_.erase(dialog); }

int ServiceDialogs::Run(ServiceDialog dialog, QWidget* parent) const {
    const auto it = runners_.find(dialog);
    return it == runners_.end() ? NotAvailable(parent) : it->second(parent);
}

TesvalCmdCtrl::TesvalCmdCtrl(std::vector<int> ports) : ports_(std::move(ports)) {}

int TesvalCmdCtrl::ShowDialog() {
    if (InstalledReset()) return InstalledReset()(ports_);
    NotAvailable(nullptr);
    return QMessageBox::Abort;
}

void TesvalCmdCtrl::Install(Runner runner) { InstalledReset() = std::move(runner); }
