#include "app/ui/ProgramTexts.h"

#include "app/TextCtrl.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"

void InstallProgramTexts() {
    SetTranslationLookup([](std::string_view section, std::string_view key) {
        return TextCtrl::Instance().GetText(section, key);  // language-keys: exempt (by name)
    });
}

QtUserPrompts::CommandModeReset ProgramCommandModeReset(UiServices& ui) {
    // Until the device tools bring the reset, the user is told it is not there.
    return [&ui](int) { ui.ShowMessage(TextCtrl::Instance().GetText("Test", "_ResetNotAvailable")); };
}
