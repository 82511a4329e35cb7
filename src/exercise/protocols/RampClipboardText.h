#pragma once
// The text an incremental analysis puts on the clipboard: translated head
// lines ending in a line feed, then one tab-separated line per sample from the
// oldest, ending in CR LF, with the rpm and the tag as the sample grid shows them
// ("–" for a heart rate not read).
#include <array>
#include <string>
#include <vector>

#include "data/TestParams.h"

struct RampClipboardInput {
    // The sample grid's texts of one row.
    struct GridRow {
        std::string rpm;
        std::string tag;  // empty without a tag
    };

    std::string firstName, lastName;
    std::string dateOfTest;                  // as the window shows it
    std::array<std::string, 3> levelLabels;  // the three level time spans as shown
    std::array<float, 3> powers{};           // W of the three stages, as stored
    std::array<int, 3> rates{};              // bpm of the three stages
    int maxHeartRate = 0;
    std::string vo2lmin, vo2mlkgmin;            // as shown
    std::string resultNote;                     // the window's line under the results; empty writes no line
    std::vector<TestParams::TestData> samples;  // the calculator's copy, newest first
    // From grid row 1 on: row k shows the k-th oldest sample.
    std::vector<GridRow> gridRows;
};

std::string BuildRampClipboardText(const RampClipboardInput& input);
