#pragma once
// The text an Åstrand analysis exports: a block of results, then one line per
// sample from the oldest, each tab-separated and ending in "\r\n" ("–" for a
// heart rate not read). The text is UTF-8; the window hands it on as Unicode.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"

struct AstrandExportInput {
    std::string firstName, lastName;
    std::string dateOfTest, vo2lmin, vo2mlkgmin, classText;  // as the window shows them
    std::string resultNote;  // the window's line under the results; empty writes no line
    std::vector<TestParams::TestData> samples;               // newest first, as stored
    // Per sample, oldest first: the speed and tag texts of the window's grid.
    std::vector<std::string> rpmTexts, tagTexts;
};

// Seconds to export, both ends included; none exports every sample.
struct ExportPeriod {
    double first = 0;
    double last = 0;
};

std::string BuildAstrandExportText(const AstrandExportInput& input, std::optional<ExportPeriod> period);
