#pragma once
// The values of an imported signal, typed or loaded as text: separated by
// commas, or one per line with a decimal comma.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace signal_values {

enum class Separator { Comma, Line };

// What the dialog shows as the count: the commas, or the lines without an
// empty last one.
int CountValues(std::string_view text, Separator separator);
// Nullopt when a piece is not a number (an empty line in line mode is one).
// In comma mode a number after the last comma counts too; an empty piece
// there ends the list.
std::optional<std::vector<double>> ParseValues(std::string_view text, Separator separator);

// A signal file's bytes as UTF-8 text: by byte-order mark UTF-16LE, UTF-16BE
// or UTF-8; otherwise UTF-8, with Windows-1252 for each byte that is not.
std::string DecodeSignalFile(std::string_view bytes);

}  // namespace signal_values
