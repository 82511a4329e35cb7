/*
 * Fills printf-like placeholders in a text from typed arguments. FormatText copies plain
 * characters and, at each '%', has ParseSpec read the placeholder and Render convert the next
 * argument, with Padded bringing the result to the wanted width. An argument of the wrong type is
 * never reinterpreted: the placeholder then stays in the output as written. Decimals use the
 * separator of the process-wide format settings.
 */
#include "app/TextFormat.h"

#include <cstdio>
#include <vector>

#include "app/FormatSettings.h"

namespace {

struct Spec {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means no precision was given, since 0 is a valid one.
    int precision = -1;
    char conversion = 0;
};

// Parses "%[-0]*[width][.precision]conv" at text[pos] (pos at '%'); returns length or 0.
size_t ParseSpec(std::string_view text, size_t pos, Spec& spec) {
    size_t i = pos + 1;
    while (i < text.size() && (text[i] == '-' || text[i] == '0')) {
        (text[i] == '-' ? spec.leftAlign : spec.zeroPad) = true;
        ++i;
    }
    // The bound keeps the number from overflowing: a digit is taken while the width is below 1000,
    // so it ends at 9999 at most. In "%12345d" the 5 is then read as the conversion, Render
    // refuses it and the text comes out unchanged.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && spec.width < 1000)
        spec.width = spec.width * 10 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point without digits means precision 0, as in printf.
        spec.precision = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && spec.precision < 100)
            spec.precision = spec.precision * 10 + (text[i++] - '0');
    }
    if (i >= text.size()) return 0;
    spec.conversion = text[i];
    return i - pos + 1;
}

std::string Padded(std::string s, const Spec& spec, bool numeric) {
    if (static_cast<int>(s.size()) >= spec.width) return s;
    const size_t fill = spec.width - s.size();
    // Left alignment wins over zero padding, because zeros after a number would change its value.
    if (spec.leftAlign) return s + std::string(fill, ' ');
    if (spec.zeroPad && numeric) {
        // Zeros go between sign and digits: -42 in "%06d" becomes -00042.
        const size_t signLen = (!s.empty() && s[0] == '-') ? 1 : 0;
        return s.insert(signLen, std::string(fill, '0'));
    }
    return std::string(fill, ' ') + s;
}

bool Render(const Spec& spec, const TextArg& arg, std::string& out) {
    const auto& v = arg.value();
    const char decimal = FormatSettings::Process().DecimalSeparator;
    switch (spec.conversion) {
        case 's': {
            const auto* s = std::get_if<std::string>(&v);
            if (!s) return false;
            std::string text = spec.precision >= 0 ? s->substr(0, spec.precision) : *s;
            out += Padded(std::move(text), spec, false);
            return true;
        }
        case 'd':
        case 'i':
        case 'u': {
            // A double is refused here, while 'f' and 'g' below also take an integer: 5 in "%.1f"
            // gives 5.0.
            const auto* n = std::get_if<std::int64_t>(&v);
            if (!n || (spec.conversion == 'u' && *n < 0)) return false;
            out += Padded(std::to_string(*n), spec, true);
            return true;
        }
        case 'f':
        case 'g': {
            double d;
            if (const auto* x = std::get_if<double>(&v))
                d = *x;
            else if (const auto* n = std::get_if<std::int64_t>(&v))
                d = static_cast<double>(*n);
            else
                return false;
            // Room for the largest double at the default precision: sign, 309 digits, point and 6
            // decimals. snprintf cuts anything longer at 511 characters.
            char buf[512];
            const int precision = spec.precision < 0 ? 6 : spec.precision;
            std::snprintf(buf, sizeof buf, spec.conversion == 'f' ? "%.*f" : "%.*g", precision, d);
            std::string text = buf;
            for (char& c : text)
                if (c == '.') c = decimal;
            out += Padded(std::move(text), spec, true);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<TextArg> args) {
    std::vector<const TextArg*> queue;
    for (const auto& a : args) queue.push_back(&a);
    size_t next = 0;
    std::string out;
    out.reserve(format.size() + 32);
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // A fresh Spec each time, since ParseSpec only adds to what it finds.
        Spec spec;
        const size_t len = ParseSpec(format, i, spec);
        // The text ends inside a placeholder, as in "50%"; the rest is copied as it is.
        if (len == 0) {
            out.append(format.substr(i));
            break;
        }
        // A placeholder consumes its argument only when it can be filled, so a
        // wrong one does not shift the rest out of place.
        if (next < queue.size() && Render(spec, *queue[next], out)) {
            ++next;
        } else {
            // With the single string argument "a", "%d of %s" gives "%d of a": the %d stays and
            // leaves the argument to %s.
            out.append(format.substr(i, len));
        }
        i += len;
    }
    return out;
}
