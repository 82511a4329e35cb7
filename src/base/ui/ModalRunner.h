#pragma once
// Shows dialogs modally. The program runs each one's own event loop, with the
// normal cursor as for a box; tests install a runner that fills the dialog in
// and closes it as a user would.
#include <functional>

class QDialog;

// Returns the dialog's result (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog& dialog)>;

int RunModal(QDialog& dialog);
// An empty runner restores the dialogs' own event loops.
void InstallModalRunner(ModalRunner runner);
