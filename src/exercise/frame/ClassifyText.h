#pragma once
#include <string>

class BaseAnalyze;

// The translated name of fitness class 0 to 8 (section "Classify"); empty for
// any other number.
std::string ClassifyText(int classNumber);

// Beside a class 1..7 taken from a stand-in norm row: the translated note that
// no published norm for the person's age was used; empty otherwise.
std::string NormNote(const BaseAnalyze& analysis);
