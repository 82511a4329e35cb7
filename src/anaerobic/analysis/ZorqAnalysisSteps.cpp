/*
 * Runs the steps it is given and turns a std::exception thrown by them into a message and a false
 * result; anything else thrown passes on to the caller.
 */
#include "anaerobic/analysis/ZorqAnalysisSteps.h"

#include <exception>

#include "base/UserPrompts.h"
#include "config/TextCtrl.h"

namespace zorq_analysis {

bool RunAnalysisSteps(const std::function<void()>& steps) {
    try {
        steps();
        return true;
    } catch (const std::exception& error) {
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("CIxoTesvalZorqAnalysisCalculator", "_ErrorAnalyzing") + "\n\n" +
            error.what());
        return false;
    }
}

}  // namespace zorq_analysis
