#pragma once
// The text a YMCA analysis puts on the clipboard: the translated header lines
// (the third stage only when it was reached, the column captions only with
// samples), then one line per sample from the oldest, the newest included,
// its workload in kpm/min.
#include <string>
#include <vector>

#include "data/TestParams.h"

struct YmcaClipboardInput {
    std::string firstName, lastName;
    std::string dateOfTest;  // as the window shows it
    bool passed3 = false;
    float workload1 = 0, workload2 = 0, workload3 = 0;  // kpm/min
    int rate1 = 0, rate2 = 0, rate3 = 0;
    int maxWorkload = 0;  // kpm/min
    int maxHeartRate = 0;
    std::string vo2lmin, vo2mlkgmin;            // as the window shows them
    std::vector<TestParams::TestData> samples;  // newest first, as stored; power in watts
    // The sample grid's cadence and tag texts of each sample, oldest first.
    std::vector<std::string> cadenceCells, tagCells;
};

std::string BuildYmcaClipboardText(const YmcaClipboardInput& input);
