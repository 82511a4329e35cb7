#include "base/ui/ModalRunner.h"

#include <QDialog>

namespace {
ModalRunner& Installed() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) { return Installed() ? Installed()(dialog) : dialog.exec(); }

void InstallModalRunner(ModalRunner runner) { Installed() = std::move(runner); }
