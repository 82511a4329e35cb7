#pragma once
// The run windows' analysis openers are process-wide: a test that installs
// any (WindowFactory::InstallRunWindowOpeners installs one for every kind)
// removes them all again, or a later test's run window opens a real analysis
// window that nobody closes.
#include "base/ui/WindowContext.h"
#include "exercise/frame/ui/AnalysisOpeners.h"

inline void UninstallEveryAnalysisOpener() {
    for (int i = 0; i < kAnalysisWindowCount; ++i) analysis_openers::Install(static_cast<AnalysisWindow>(i), {});
}
