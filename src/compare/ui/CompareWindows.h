#pragma once
// Entries of the window factory for the three comparisons: open the
// comparison the context names (compareType; test.personId, groupId or
// tests) beside the main window. QDialog::Accepted when it opened.
#include "base/ui/WindowContext.h"

int ShowPersonComparison(WindowContext& context);
int ShowGroupComparison(WindowContext& context);
int ShowContainerComparison(WindowContext& context);
