#include "service/ui/ServiceDialogWindows.h"

#include "service/ui/ServiceDialogs.h"
#include "service/ui/PrinterForm.h"
#include "service/ui/ServiceSetupForm.h"
#include "service/ui/ServoSetupForm.h"

namespace {

template <typename Form>
int RunModal(QWidget* parent) {
    Form form(parent);
    return form.exec();
}

}  // namespace

void RegisterServiceDialogs() {
    ServiceDialogs::Instance().Register(ServiceDialog::ServiceSetup, RunModal<ServiceSetupForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Printer, RunModal<PrinterForm>);
    ServiceDialogs::Instance().Register(ServiceDialog::Servo, RunModal<ServoSetupForm>);
}
