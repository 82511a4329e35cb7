// Text encodings: every conversion gives valid output, and the round trips
// that can be exact are.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "base/TextEncoding.h"

namespace {

// Bytes Windows-1252 leaves undefined; they read as U+FFFD and cannot come back.
bool HasUndefinedCp1252Byte(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string fromLatin1 = TextEncoding::Latin1ToUtf8(bytes);
    FUZZ_CHECK(TextEncoding::IsValidUtf8(fromLatin1));
    FUZZ_CHECK(TextEncoding::Utf8ToLatin1(fromLatin1) == bytes);

    const std::string fromCp1252 = TextEncoding::Cp1252ToUtf8(bytes);
    FUZZ_CHECK(TextEncoding::IsValidUtf8(fromCp1252));
    if (!HasUndefinedCp1252Byte(bytes)) FUZZ_CHECK(TextEncoding::Utf8ToCp1252(fromCp1252) == bytes);

    if (TextEncoding::IsValidUtf8(bytes)) {
        FUZZ_CHECK(TextEncoding::Utf16ToUtf8(TextEncoding::Utf8ToUtf16(bytes)) == bytes);
        (void)TextEncoding::Utf8ToLatin1(bytes);
        (void)TextEncoding::Utf8ToCp1252(bytes);
    } else {
        (void)TextEncoding::Utf8ToUtf16(bytes);
    }
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    FUZZ_CHECK(TextEncoding::IsValidUtf8(TextEncoding::Utf16ToUtf8(units)));
    return 0;
}
