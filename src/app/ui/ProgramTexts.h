#pragma once
// Connects the Qt helpers of src/base/ui to the program's language file.
#include "base/ui/QtUserPrompts.h"

// Lets TranslateControl and TranslateMenuItem read the loaded language file.
void InstallProgramTexts();

// What the prompts do when a test finds an ergometer in its special command
// mode: the reset dialog on that port.
QtUserPrompts::CommandModeReset ProgramCommandModeReset();
