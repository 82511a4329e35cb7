#pragma once
// The text a WHO analysis puts on the clipboard: fourteen translated header
// lines (the last two only with samples), then one line per sample from the
// oldest, the newest included.
#include <string>
#include <vector>

#include "data/TestParams.h"

struct WhoClipboardInput {
    std::string firstName, lastName;
    std::string dateOfTest;  // as the window shows it
    float power1 = 0, power2 = 0, power3 = 0;  // W
    int rate1 = 0, rate2 = 0, rate3 = 0;
    int maxWorkload = 0;
    int maxHeartRate = 0;
    std::string vo2lmin, vo2mlkgmin;            // as the window shows them
    std::vector<TestParams::TestData> samples;  // newest first, as stored
    // The sample grid's cadence and tag texts of each sample, oldest first.
    std::vector<std::string> cadenceCells, tagCells;
};

std::string BuildWhoClipboardText(const WhoClipboardInput& input);
