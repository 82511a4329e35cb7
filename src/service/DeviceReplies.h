#pragma once
#include <optional>
#include <string>

// Conversions between the ergometer's reply texts and values. None of them
// depends on the process locale: numbers are written with "." and read with
// "." or ",".

// The reply without the line end and prompt that frame it ("on\r\n>" -> "on").
std::string ReplyText(const std::string& reply);
// The framed reply as a whole decimal integer, or nothing.
std::optional<int> ReplyInteger(const std::string& reply);
// The framed reply as a decimal number with "." or "," as separator, or nothing.
std::optional<float> ReplyDecimal(const std::string& reply);
// `value` with exactly two decimals and a "." ("1.04").
std::string FixedTwoDecimals(float value);
