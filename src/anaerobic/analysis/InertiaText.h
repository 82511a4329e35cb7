#pragma once
#include <string>
#include <string_view>

// The flywheel inertia as the inertia dialog reads and writes it: its field
// shows one digit, a point and two digits whatever the process's separators.
namespace inertia_text {

constexpr float kDefaultInertia = 0.91f;

// "." is the separator when the text holds one, else ","; a text that is no
// number gives the default. The process's formats are not touched.
float Parse(std::string_view text);
// Two decimals after a point.
std::string ToText(float inertia);

}  // namespace inertia_text
