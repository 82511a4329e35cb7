#pragma once
// Connects the Qt helpers of src/base/ui to the program's language file.
#include "base/ui/QtUserPrompts.h"

class UiServices;

// Lets TranslateControl and TranslateMenuItem read the loaded language file.
void InstallProgramTexts();

// What the prompts do when a test finds an ergometer in its special command mode.
QtUserPrompts::CommandModeReset ProgramCommandModeReset(UiServices& ui);
