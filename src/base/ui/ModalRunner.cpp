#include "base/ui/ModalRunner.h"

#include <QDialog>

namespace {
ModalRunner& InstalledModalRunner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    return InstalledModalRunner() ? InstalledModalRunner()(dialog) : dialog.exec();
}

void InstallModalRunner(ModalRunner runner) { InstalledModalRunner() = std::move(runner); }
