#pragma once
// Opens the analysis window of a stored test beside the main window, modeless,
// 72 pixels below its own place. The window reads the test by its IDs.
#include "data/TestKind.h"

class AnalysisOpener {
public:
    virtual ~AnalysisOpener() = default;
    // May throw; the caller drops that window and goes on.
    virtual void Open(TestKind kind, int personId, int testId, bool metric) = 0;
};
