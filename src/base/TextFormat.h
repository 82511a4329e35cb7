#pragma once
// Fills a translated text that carries printf-style placeholders. The language
// file is outside input, so it never reaches printf: arguments are typed,
// and a placeholder that cannot be filled (missing argument, wrong type,
// unknown conversion) stays in the result as literal text.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

class TextArg {
public:
    TextArg(const char* s) : value_(std::string(s ? s : "")) {}
    TextArg(std::string s) : value_(std::move(s)) {}
    TextArg(std::string_view s) : value_(std::string(s)) {}
    TextArg(int v) : value_(static_cast<std::int64_t>(v)) {}
    TextArg(long v) : value_(static_cast<std::int64_t>(v)) {}
    TextArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
    TextArg(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
    TextArg(unsigned long v) : value_(static_cast<std::int64_t>(v)) {}
    TextArg(double v) : value_(v) {}
    TextArg(float v) : value_(static_cast<double>(v)) {}

    const std::variant<std::string, std::int64_t, double>& value() const { return value_; }

private:
    std::variant<std::string, std::int64_t, double> value_;
};

// Supports %s %d %i %u %f %g and %%, with optional '-' / '0' flags, a width
// and a precision (%.2f, %5d, %-10s). Numbers use the process's decimal separator.
std::string FormatText(std::string_view format, std::initializer_list<TextArg> args);

// Adds a sentence to a text of sentences, such as a stored test's additional
// information: the text so far gets its full stop first.
void AppendSentence(std::string& text, const std::string& sentence);
