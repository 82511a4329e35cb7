#include <QDir>
#include <exception>
#include <string>
#include <vector>

#include "anaerobic/run/ui/QtRunFrame.h"
#include "app/ui/ProgramTexts.h"
#include "app/ui/TesvalApplication.h"
#include "app/ui/TesvalMainForm.h"
#include "app/ui/WindowFactory.h"
#include "base/ui/QtBeeper.h"
#include "base/ui/QtUserPrompts.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/UiServices.h"
#include "device/TesvalErgometerAccess.h"

namespace {

// Core code may show messages until the very end; afterwards they go to stderr again.
struct InstalledPrompts {
    explicit InstalledPrompts(UserPrompts& prompts) { UserPrompts::Install(&prompts); }
    ~InstalledPrompts() { UserPrompts::Install(nullptr); }
};

struct InstalledBeeper {
    explicit InstalledBeeper(Beeper& beeper) { Beeper::Install(&beeper); }
    ~InstalledBeeper() { Beeper::Install(nullptr); }
};

}  // namespace

int main(int argc, char* argv[]) {
    // Read before the application object takes the arguments it knows out of argv.
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    QtUiServices ui;
    TesvalApplication application(argc, argv, ui);
    InstallProgramTexts();
    InstallQtRunFrame();
    QtUserPrompts prompts(ui, ProgramCommandModeReset());
    InstalledPrompts installed(prompts);
    QtBeeper beeper;
    InstalledBeeper installedBeeper(beeper);
    ShellOpener shell;
    TesvalErgometerAccess ergometers;
    try {
        WindowFactory windows;
        windows.InstallRunWindowOpeners();
        TTesvalMainForm window({ui, windows, shell, ergometers});
        const TTesvalMainForm::StartupOptions options{arguments, QDir::currentPath().toStdString()};
        // Quitting before the event loop runs does nothing, so a start-up that
        // ends the program must not enter it.
        if (window.Start(options) == TTesvalMainForm::StartupOutcome::Terminate) return 0;
        window.showMaximized();
        return application.exec();
    } catch (const std::exception& e) {
        ui.ShowException(e.what());
        return 0;
    }
}
