#include "exercise/protocols/ui/CustomProtocolWindows.h"

#include "base/ui/MainWindowAccess.h"
#include "base/ui/WindowContext.h"
#include "data/IxoBDataManager.h"
#include "exercise/protocols/ui/CustomProtocolRunForm.h"
#include "exercise/protocols/ui/SelectProtForm.h"

int RunCustomProtocolList(WindowContext& context) {
    if (!context.mainWindow) return QDialog::Rejected;
    QWidget* owner = context.owner ? context.owner : context.mainWindow->Window();
    TSelectProtForm* shown = nullptr;
    TSelectProtForm list(owner, *context.mainWindow, *GetDataManager(),
                         [&](const CIxoCustomProtocol& protocol) {
                             WindowContext run = context;
                             run.owner = shown;
                             return RunCustomProtocolWindow(run, protocol);
                         });
    shown = &list;
    return list.exec();
}
