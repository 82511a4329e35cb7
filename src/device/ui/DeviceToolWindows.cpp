#include "device/ui/DeviceToolWindows.h"

#include "config/Settings.h"
#include "base/ui/UiServices.h"
#include "device/PortRegistry.h"
#include "device/ui/COMSearchForm.h"
#include "device/ui/ECGForm.h"
#include "device/ui/NewCalibrationForm.h"
#include "device/ui/TesvalTerminalForm.h"

int ShowCalibration(WindowContext& context) {
    TNewCalibrationForm form(context.owner);
    return form.exec();
}

int ShowTerminal(WindowContext& context) {
    TTesvalTerminalForm form(context.owner);
    return form.exec();
}

int ShowCommandType(WindowContext& context) {
    QtUiServices ui;
    TECGForm form(context.owner, ui);
    if (!form.ReadCommandType()) return QDialog::Rejected;
    return form.exec();
}

int ShowPortSearch(WindowContext& context) {
    TCOMSearchForm form(context.owner, Settings::Instance(), PortRegistry::Instance());
    int result = QDialog::Rejected;
    if (context.showRun) {
        result = form.exec();
        if (result == QDialog::Accepted) context.portNumber = form.SelectedPortNumber();
    }
    context.portNames = form.PortNames();
    return result;
}
