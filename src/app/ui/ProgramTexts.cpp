#include "app/ui/ProgramTexts.h"

#include <QApplication>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"
#include "device/ui/ResetCmdForm.h"

void InstallProgramTexts() {
    SetTranslationLookup([](std::string_view section, std::string_view key) {
        return TextCtrl::Instance().GetText(section, key);  // language-keys: exempt (by name)
    });
}

QtUserPrompts::CommandModeReset ProgramCommandModeReset() {
    return [](int portNumber) {
        TResetCmdForm dialog(portNumber, QApplication::activeWindow());
        dialog.exec();
    };
}
