#pragma once
#include <string_view>

// Which characters Trim removes. Each text has its own idea of blank, kept as
// it was where the text comes from.
enum class Blanks {
    SpaceAndControls,  // bytes 0 to 32: names typed by users, numbers, ergometer replies
    SpaceTabReturn,    // ' ', '\t', '\r': the lines of an INI file
    WhiteSpace,        // ' ', '\t', '\n', '\v', '\f', '\r': files the system writes
};

// `text` without its leading and trailing blanks; a view into `text`.
std::string_view Trim(std::string_view text, Blanks blanks);
