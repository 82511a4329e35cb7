#pragma once
#include <string>

// The translated name of fitness class 0 to 8 (section "Classify"); empty for
// any other number.
std::string ClassifyText(int classNumber);
