/*
 * Keeps the functions that open dialogs and the one that resets the command mode, so callers need
 * not know the windows. Both must be installed before use; running one that is missing throws
 * std::logic_error.
 */
#include "service/ui/ServiceDialogs.h"

#include <stdexcept>
#include <string>

namespace {

CommandModeReset::Runner& InstalledReset() {
    static CommandModeReset::Runner runner;
    return runner;
}

}  // namespace

ServiceDialogs& ServiceDialogs::Instance() {
    static ServiceDialogs dialogs;
    return dialogs;
}

// Registering the same dialog again replaces its earlier runner.
void ServiceDialogs::Register(ServiceDialog dialog, Runner runner) { runners_[dialog] = std::move(runner); }

void ServiceDialogs::Unregister(ServiceDialog dialog) { runners_.erase(dialog); }

int ServiceDialogs::Run(ServiceDialog dialog, QWidget* parent) const {
    const auto it = runners_.find(dialog);
    if (it == runners_.end())
        throw std::logic_error("no window registered for service dialog " +
                               std::to_string(static_cast<int>(dialog)));
    return it->second(parent);
}

int CommandModeReset::Run(const std::vector<int>& ports) {
    // An empty runner is caught here, giving a clearer error than std::bad_function_call.
    if (!InstalledReset()) throw std::logic_error("no command-mode reset installed");
    return InstalledReset()(ports);
}

void CommandModeReset::Install(Runner runner) { InstalledReset() = std::move(runner); }

bool CommandModeReset::IsInstalled() { return static_cast<bool>(InstalledReset()); }
