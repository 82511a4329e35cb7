#pragma once
// Upper-casing of UTF-8 names for matching: ASCII, Latin-1 and Latin
// Extended-A letters; everything else, and bytes that are not UTF-8, stay.
#include <string>
#include <string_view>

std::string UpperCaseLatin(std::string_view utf8);
