/*
 * Runs the incremental protocol list modally for the main window and hands the result back through
 * the shared context, with the owner window and message boxes taken from the context where it has
 * them.
 */
#include "exercise/protocols/ui/RampWindows.h"

#include <memory>

#include "base/ui/MainWindowAccess.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "data/IxoBDataManager.h"
#include "exercise/protocols/ui/SelectRampForm.h"

namespace {

QWidget* Owner(WindowContext& context) {
    if (context.owner) return context.owner;
    return context.mainWindow ? context.mainWindow->Window() : nullptr;
}

// The main window's boxes, or boxes of our own without one.
UiServices& Boxes(WindowContext& context, std::unique_ptr<UiServices>& own) {
    if (context.mainWindow) return context.mainWindow->Ui();
    own = std::make_unique<QtUiServices>();
    return *own;
}

}  // namespace

int RunIncrementalProtocolList(WindowContext& context) {
    std::unique_ptr<UiServices> ownBoxes;
    // ownBoxes is declared before the list because the list keeps a reference to the boxes, so
    // they must be destroyed after it.
    TSelectRampForm list(Owner(context), context.showRun, Boxes(context, ownBoxes), *GetDataManager());
    const int result = list.exec();
    context.protocol = result == QDialog::Accepted ? list.ChosenProtocol() : nullptr;
    return result;
}
