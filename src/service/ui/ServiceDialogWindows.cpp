/*
 * Ties each ServiceDialog value to a function that opens the matching window. ServiceDialogs keeps
 * these functions and calls one when that dialog is run, so no window exists until then.
 * Registration has to come before the first ServiceDialogs::Run, which throws for a dialog it does
 * not know.
 */
#include "service/ui/ServiceDialogWindows.h"

#include "service/ui/ServiceDialogs.h"
#include "service/ui/AnalogForm.h"
#include "service/ui/Cal2Form.h"
#include "service/ui/ECGForm.h"
#include "service/ui/MotorBrakeForm.h"
#include "service/ui/PotentiometerForm.h"
#include "service/ui/PrinterForm.h"
#include "service/ui/ServiceSetupForm.h"
#include "service/ui/ServoSetupForm.h"
#include "service/ui/TesvalCmdCtrl.h"
#include "service/ui/TesvalTerminalForm.h"
#include "service/ui/VariablesForm.h"

namespace {

template <typename Form>
int RunModal(QWidget* parent) {
    // A fresh form is built for each opening and destroyed on return, so unsaved edits do not
    // survive. Forms that read the ergometer in their constructor do so before exec() shows them.
    Form form(parent);
    return form.exec();
}

}  // namespace

void RegisterServiceDialogs() {
    ServiceDialogs::Instance().Register(ServiceDialog::ServiceSetup, RunModal<ServiceSetupForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Printer, RunModal<PrinterForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Servo, RunModal<ServoSetupForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Potentiometer, RunModal<PotentiometerForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::AnalogControl, RunModal<AnalogForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Motor, RunModal<MotorBrakeForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Calibration, RunModal<Cal2Form>);
    ServiceDialogs::Instance().Register(ServiceDialog::DigitalControl, RunModal<ECGForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::EnvironmentVariables, RunModal<VariablesForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Terminal, RunModal<TesvalTerminalForm>);
    TesvalCmdCtrl::Install();
}
