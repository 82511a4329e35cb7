/*
 * Copies the format text and replaces each placeholder in turn. FormatText finds the '%',
 * ParsePlaceholder measures and reads what follows, and Render checks the next argument's type and
 * appends the padded value. Render appends nothing when it returns false, so the caller can then
 * copy the placeholder unchanged. snprintf only ever sees one of two fixed formats.
 */
#include "base/TextFormat.h"

#include <cstdio>
#include <vector>

#include "base/FormatSettings.h"

namespace {

struct Placeholder {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    // -1 means no precision was given, which differs from an explicit 0.
    int precision = -1;
    char conversion = 0;
};

// Parses "%[-0]*[width][.precision]conv" at text[pos] (pos at '%'); returns length or 0.
size_t ParsePlaceholder(std::string_view text, size_t pos, Placeholder& ph) {
    // Expects a fresh ph, since the digits are added to the width already there.
    size_t i = pos + 1;
    while (i < text.size() && (text[i] == '-' || text[i] == '0')) {
        (text[i] == '-' ? ph.leftAlign : ph.zeroPad) = true;
        ++i;
    }
    // The limit keeps the width from overflowing: at most four digits are taken. In "%12345d" the
    // '5' then counts as the conversion, which Render refuses.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && ph.width < 1000)
        ph.width = ph.width * 10 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point without digits means precision 0, as in printf.
        ph.precision = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && ph.precision < 100)
            ph.precision = ph.precision * 10 + (text[i++] - '0');
    }
    // The text ended before a conversion character, as in "100%"; the caller copies the rest
    // literally.
    if (i >= text.size()) return 0;
    ph.conversion = text[i];
    return i - pos + 1;
}

std::string Padded(std::string s, const Placeholder& ph, bool numeric) {
    if (static_cast<int>(s.size()) >= ph.width) return s;
    const size_t fill = ph.width - s.size();
    // Left alignment wins over zero padding, as zeros on the right would change the number.
    if (ph.leftAlign) return s + std::string(fill, ' ');
    if (ph.zeroPad && numeric) {
        // Zeros go between sign and digits: -5 in width 5 becomes -0005.
        const size_t signLen = (!s.empty() && s[0] == '-') ? 1 : 0;
        return s.insert(signLen, std::string(fill, '0'));
    }
    return std::string(fill, ' ') + s;
}

bool Render(const Placeholder& ph, const TextArg& arg, std::string& out) {
    const auto& v = arg.value();
    const char decimal = FormatSettings::Process().DecimalSeparator;
    switch (ph.conversion) {
        case 's': {
            const auto* s = std::get_if<std::string>(&v);
            if (!s) return false;
            std::string text = ph.precision >= 0 ? s->substr(0, ph.precision) : *s;
            out += Padded(std::move(text), ph, false);
            return true;
        }
        case 'd':
        case 'i':
        case 'u': {
            const auto* n = std::get_if<std::int64_t>(&v);
            // A negative number is refused for %u instead of being wrapped into a large positive
            // one.
            if (!n || (ph.conversion == 'u' && *n < 0)) return false;
            out += Padded(std::to_string(*n), ph, true);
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
            char buf[512];
            const int precision = ph.precision < 0 ? 6 : ph.precision;
            std::snprintf(buf, sizeof buf, ph.conversion == 'f' ? "%.*f" : "%.*g", precision, d);
            std::string text = buf;
            for (char& c : text)
                if (c == '.') c = decimal;
            out += Padded(std::move(text), ph, true);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<TextArg> args) {
    // The pointers refer to the caller's argument list, which outlives this call.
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
        Placeholder ph;
        const size_t len = ParsePlaceholder(format, i, ph);
        if (len == 0) {
            out.append(format.substr(i));
            break;
        }
        // A placeholder consumes its argument only when it can be filled, so a
        // wrong one does not shift the rest out of place.
        if (next < queue.size() && Render(ph, *queue[next], out)) {
            ++next;
        } else {
            out.append(format.substr(i, len));
        }
        i += len;
    }
    return out;
}

void AppendSentence(std::string& text, const std::string& sentence) {
    if (text.empty())
        text = sentence;
    else
        text += (text.back() == '.' ? " " : ". ") + sentence;
}
