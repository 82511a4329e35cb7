/*
 * Starts the service program, opens its main window and turns an exception from the window or the
 * event loop into an error message.
 */
#include <exception>

#include "service/ui/ResponsivePause.h"
#include "service/ui/ServiceApplication.h"
#include "service/ui/ServiceForm.h"

int main(int argc, char** argv) {
    // Outside the try block, so the application still exists when a handler shows its message.
    ServiceApplication app(argc, argv);
    InstallResponsivePauses();
    try {
        ServiceForm form(app.arguments().mid(1));
        form.show();
        return app.exec();
    } catch (const std::exception& e) {
        ShowProgramError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowProgramError(QString());
    }
    return 0;
}
