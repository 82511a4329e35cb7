/*
 * Turns framed replies into numbers and numbers into text with from_chars and to_chars, which
 * ignore the locale. Both number readers strip the frame through ReplyText first and accept a
 * reply only as a whole.
 */
#include "service/DeviceReplies.h"

#include <charconv>
#include <cmath>

std::string ReplyText(const std::string& reply) {
    size_t begin = 0, end = reply.size();
    while (begin < end && (reply[begin] == '\r' || reply[begin] == '\n' || reply[begin] == ' ')) ++begin;
    while (end > begin && (reply[end - 1] == '\r' || reply[end - 1] == '\n' || reply[end - 1] == ' ' ||
                           reply[end - 1] == '>'))
        --end;
    return reply.substr(begin, end - begin);
}

std::optional<int> ReplyInteger(const std::string& reply) {
    const std::string text = ReplyText(reply);
    // from_chars takes no leading plus, so it is skipped; a lone "+" stays and is refused.
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    int value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // "12 W" fails because parsing stops before the end, and a number too large for int fails
    // through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ReplyDecimal(const std::string& reply) {
    std::string text = ReplyText(reply);
    for (char& c : text)
        if (c == ',') c = '.';
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    float value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::fixed);
    // The fixed format stops "1e3" at the "e"; isfinite refuses "inf" and "nan", which from_chars
    // accepts.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FixedTwoDecimals(float value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(text, end) : std::string("0.00");
}
