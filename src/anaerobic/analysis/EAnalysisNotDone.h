#pragma once
#include <stdexcept>

// Thrown by the results of an anaerobic analysis that has not succeeded; the
// text is fixed and not translated, since callers catch it per value.
class EAnalysisNotDone : public std::runtime_error {
public:
    EAnalysisNotDone() : std::runtime_error("Analysis not done!") {}
};
