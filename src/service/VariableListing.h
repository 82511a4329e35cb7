#pragma once
#include <string>
#include <utility>
#include <vector>

// The "name=value" pairs of the ergometer's variable listing, lines ended by
// CR LF. A last line without line end still counts when it holds "=".
std::vector<std::pair<std::string, std::string>> SplitVariableListing(const std::string& listing);
