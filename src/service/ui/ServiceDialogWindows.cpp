#include "service/ui/ServiceDialogWindows.h"

#include "service/ui/ServiceDialogs.h"
#include "service/ui/ServiceSetupForm.h"

namespace {

template <typename Form>
int RunModal(QWidget* parent) {
    Form form(parent);
    return form.exec();
}

}  // namespace

void RegisterServiceDialogs() {
    ServiceDialogs::Instance().Register(ServiceDialog::ServiceSetup, RunModal<ServiceSetupForm>);
}
