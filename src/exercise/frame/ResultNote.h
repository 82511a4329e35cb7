#pragma once
#include <string>

class BaseAnalyze;

// The line under an analysis's results: why it has no value
// (BaseAnalyze::NoValueReason), else the note beside a class from a stand-in
// norm row (NormNote); empty when there is nothing to say.
std::string ResultNote(const BaseAnalyze& analysis);
