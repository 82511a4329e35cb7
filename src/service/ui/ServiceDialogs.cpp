#include "service/ui/ServiceDialogs.h"

#include "service/ui/ServiceUiServices.h"

namespace {

int NotAvailable(QWidget* parent) {
    ServiceUiServices::Current().Message(parent, QMessageBox::Information, kServiceProgramTitle,
                                         "This function is not available yet.", QMessageBox::Ok);
    return QDialog::Rejected;
}

CommandModeReset::Runner& InstalledReset() {
    static CommandModeReset::Runner runner;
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

int CommandModeReset::Run(const std::vector<int>& ports) {
    if (InstalledReset()) return InstalledReset()(ports);
    NotAvailable(nullptr);
    return QMessageBox::Abort;
}

void CommandModeReset::Install(Runner runner) { InstalledReset() = std::move(runner); }
