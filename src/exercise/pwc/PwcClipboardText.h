#pragma once
// The text a PWC analysis puts on the clipboard: eleven translated head
// lines, the column units, then one tab-separated line per sample from the
// oldest ("–" for a heart rate not read). Every line ends in a line feed only.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"

struct PwcClipboardInput {
    std::string firstName, lastName;
    std::string dateOfTest;  // as the window shows it
    double created = 0;      // dates each sample line
    int hrLimit = 0, startWatt = 0, increaseWatt = 0, timePeriod = 0;
    std::optional<float> pwc;                   // none without a PWC value
    std::optional<float> pwcKg;                 // none without it or a stored body weight
    std::string resultNote;                     // why one is missing; empty writes no line
    std::vector<TestParams::TestData> samples;  // newest first, as stored
};

std::string BuildPwcClipboardText(const PwcClipboardInput& input);
