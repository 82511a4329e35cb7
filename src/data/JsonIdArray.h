#pragma once
// IDs as one JSON array, bound as a single parameter to a statement that reads
// the rows of many IDs at once through json_each.
#include <string>
#include <vector>

std::string JsonIdArray(const std::vector<int>& ids);
