// FormatText with language-file formats, and the number and date parsers and
// formatters with the values they may be handed from a damaged file.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)FormatText(text, {"name", 42, 1.5, std::string("x"), -7L});
    (void)FormatText(text, {});

    FormatSettings dotted = FormatSettings::Process();
    dotted.DecimalSeparator = '.';
    for (const FormatSettings& fs : {FormatSettings::Process(), dotted}) {
        // Written with 15 digits, a value next to the largest double rounds beyond it.
        if (const auto value = Format::ParseFloat(text, fs); value && std::fabs(*value) < 1e300) {
            const auto again = Format::ParseFloat(Format::Float(*value, fs), fs);
            FUZZ_CHECK(again.has_value());
        }
        if (const auto day = Format::ParseDate(text, fs)) FUZZ_CHECK(!Format::Date(*day, fs).empty());
    }
    (void)Format::ParseInt(text);

    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        (void)Format::DateTime(value);
        (void)Format::Float(value);
        (void)Format::Fixed(value, static_cast<int>(data[0] % 20));
        (void)Format::Number(value, static_cast<int>(data[1] % 20));
        (void)Format::DateTimeWith(value, text.substr(sizeof(double)));
    }
    return 0;
}
