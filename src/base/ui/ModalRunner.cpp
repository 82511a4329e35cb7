/*
 * Runs a dialog through one replaceable function, and through the dialog's own event loop while
 * that function is empty.
 */
#include "base/ui/ModalRunner.h"

#include "base/ui/NormalCursorWhileAsking.h"

namespace {
ModalRunner& InstalledModalRunner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    return InstalledModalRunner() ? InstalledModalRunner()(dialog) : ExecWithNormalCursor(dialog);
}

void InstallModalRunner(ModalRunner runner) { InstalledModalRunner() = std::move(runner); }
