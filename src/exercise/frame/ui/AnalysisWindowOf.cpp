/*
 * Turns a test kind into its analysis window with a stateless switch, so the result depends on the
 * argument alone.
 */
#include "exercise/frame/ui/AnalysisWindowOf.h"

#include <stdexcept>
#include <string>

AnalysisWindow AnalysisWindowOf(TestKind kind) {
    // No default: a kind added without its window stops the build here.
    switch (kind) {
        case TestKind::Astrand: return AnalysisWindow::Astrand;
        case TestKind::WHO: return AnalysisWindow::WHO;
        case TestKind::YMCA: return AnalysisWindow::YMCA;
        case TestKind::Custom: return AnalysisWindow::Custom;
        case TestKind::Manual: return AnalysisWindow::Manual;
        case TestKind::PWC: return AnalysisWindow::PWC;
        case TestKind::Incremental: return AnalysisWindow::Incremental;
        case TestKind::Anaerobic: return AnalysisWindow::AnaerobicBouts;
    }
    // Reached only by a value outside the enumerators, for example a cast integer; the message
    // gives its number because it has no name.
    throw std::invalid_argument("no analysis window for test kind " + std::to_string(static_cast<int>(kind)));
}
