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

// The sample lines: "\t" second "\t" heart rate "\t" power × powerFactor "\t"
// cadence "\t" tag "\r\n". `cadenceCells` and `tagCells` are the sample grid's
// texts of each sample in time order (a missing text is empty); the samples
// come newest first, as stored.
std::string SampleLines(const std::vector<TestParams::TestData>& newestFirst, int powerFactor,
                        const std::vector<std::string>& cadenceCells, const std::vector<std::string>& tagCells);

// The header lines in order, each followed by "\n"; a line not written
// (nullopt) adds nothing, not even its line feed.
std::string HeaderLines(const std::vector<std::optional<std::string>>& lines);

}  // namespace levels_clipboard
