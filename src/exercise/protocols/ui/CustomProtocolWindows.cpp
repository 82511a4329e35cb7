#include "exercise/protocols/ui/CustomProtocolWindows.h"

#include "base/ui/MainWindowAccess.h"
#include "base/ui/WindowContext.h"
#include "data/IxoBDataManager.h"
#include "exercise/protocols/ui/CustomProtocolRunForm.h"
#include "exercise/protocols/ui/SelectProtForm.h"

int RunCustomProtocolList(WindowContext& context, const CustomRunWindowOpener& runWindow) {
    if (!context.mainWindow) return QDialog::Rejected;
    QWidget* owner = context.owner ? context.owner : context.mainWindow->Window();
    TSelectProtForm list(owner, *context.mainWindow, *GetDataManager());
    // The list is out of the way while the test runs: its exec() has ended,
    // and a new one shows it again.
    while (list.exec() == QDialog::Accepted) {
        // Without an ergometer the list comes back as the user left it.
        if (!context.mainWindow->CheckErgometerConnection()) continue;
        WindowContext run = context;
        run.owner = owner;
        const int result = runWindow ? runWindow(run, *list.ChosenProtocol())
                                     : RunCustomProtocolWindow(run, *list.ChosenProtocol());
        if (result == QDialog::Accepted) return QDialog::Accepted;
        list.Refresh();
    }
    return QDialog::Rejected;
}
