#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ergosim {

// A value that changes over time: each step holds from its time on.
struct Step {
    std::chrono::milliseconds at{0};
    int value = 0;
};
using Script = std::vector<Step>;

// The value at `elapsed`: the last step that has begun, else the first step; 0 when empty.
int ValueAt(const Script& script, std::chrono::milliseconds elapsed);

// "70" or "70,90@30,110@60" (value@seconds); nullopt on a malformed text.
std::optional<Script> ParseScript(const std::string& text);

}  // namespace ergosim
