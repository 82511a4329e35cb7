#include "exercise/frame/ui/AddSignalDialog.h"

#include "app/TextCtrl.h"
#include "base/UserPrompts.h"

// Shows a single translated message and returns false, so a caller sees no signal stored.
bool RunAddSignalDialog(QWidget*, int, const std::string&, double) {
    // The import dialog plugs in here.
    UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("TesvalMainForm", "_NotAvailableYet"));
    return false;
}
