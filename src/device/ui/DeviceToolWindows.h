#pragma once
// The device tools as the main window opens them: modal, each returning the
// dialog's result (QDialog::Accepted or Rejected).
#include "base/ui/WindowContext.h"

int ShowCalibration(WindowContext& context);
int ShowTerminal(WindowContext& context);
// Reads the command type first; the dialog is shown only when an ergometer answered.
int ShowCommandType(WindowContext& context);
// The serial port searcher: fills context.portNames; shown only with
// context.showRun, and on OK sets context.portNumber.
int ShowPortSearch(WindowContext& context);
