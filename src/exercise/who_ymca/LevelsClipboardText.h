#pragma once
// What the clipboard texts of the level tests (WHO, YMCA) share: header lines
// from the language file, each ending in a line feed, and one line per sample
// from the oldest, the newest included, each ending in "\r\n". Built as UTF-8
// throughout so that any tag text arrives unchanged.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"

namespace levels_clipboard {

// What the window hands both kinds' clipboard texts alike.
struct Common {
    std::string firstName, lastName;
    std::string dateOfTest;  // as the window shows it
    std::optional<int> maxWorkload;  // in the kind's unit; none shows "–"
    int maxHeartRate = 0;
    std::string vo2lmin, vo2mlkgmin;            // as the window shows them
    std::string resultNote;                     // the window's result note; empty writes no line
    std::vector<TestParams::TestData> samples;  // newest first, as stored
    // The sample grid's cadence and tag texts of each sample, oldest first.
    std::vector<std::string> cadenceCells, tagCells;
};

// The sample lines: "\t" second "\t" heart rate ("–" where none was read)
// "\t" power × powerFactor "\t" cadence "\t" tag "\r\n". `cadenceCells` and `tagCells` are the sample grid's
// texts of each sample in time order (a missing text is empty); the samples
// come newest first, as stored.
std::string SampleLines(const std::vector<TestParams::TestData>& newestFirst, int powerFactor,
                        const std::vector<std::string>& cadenceCells, const std::vector<std::string>& tagCells);

// The header lines in order, each followed by "\n"; a line not written
// (nullopt) adds nothing, not even its line feed.
std::string HeaderLines(const std::vector<std::optional<std::string>>& lines);

// The maximal workload as the clipboard writes it: "–" without one.
std::string MaxWorkloadText(const std::optional<int>& maxWorkload);
// The result note's line, none when the note is empty.
std::optional<std::string> NoteLine(const std::string& resultNote);

}  // namespace levels_clipboard
