#include "anaerobic/run/ui/ZorqTestEntry.h"

#include <QDialog>

#include "anaerobic/run/ui/ZorqProtocolSelectionForm.h"
#include "anaerobic/run/ui/ZorqTestForm.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/WindowContext.h"
#include "data/DBTools.h"
#include "data/IxoBDataManager.h"
#include "device/PortRegistry.h"

int RunZorqTest(WindowContext& context) {
    if (!context.person) return QDialog::Rejected;
    CIxoBDataManager& data = *GetDataManager();
    CIxoTesvalZorqProtocol protocol;
    {
        // The selection's port test holds the port; it is closed before the run opens it.
        TTesvalZorqProtocolSelectionForm selection(context.owner, *context.person, data,
                                                   PortRegistry::Instance());
        // Only Continue chooses: a window left any other way runs no test.
        const bool continued = RunModal(selection) == QDialog::Accepted;
        const CIxoTesvalZorqProtocol* chosen = selection.GetSelectedProtocol();
        if (!continued || !chosen) return QDialog::Rejected;
        protocol = *chosen;
    }
    CIxoTesvalZorqTestSettings settings(context.person);
    data.GetZorqTestSettings(settings);
    TTesvalZorqTestForm run(context.owner, settings, protocol, DBTools::SIPreferred(), protocol.StartType,
                            *context.person, data, context.mainWindow);
    RunModal(run);
    return QDialog::Accepted;
}
