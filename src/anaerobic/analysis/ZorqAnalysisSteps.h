#pragma once
#include <functional>

namespace zorq_analysis {

// Runs the computation of a bout analysis. An error inside it is shown to the
// user ("_ErrorAnalyzing", a blank line and the error's own text) and gives
// false; the user-interface thread only, as it shows a message box.
bool RunAnalysisSteps(const std::function<void()>& steps);

}  // namespace zorq_analysis
