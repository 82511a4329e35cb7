// The language file: any bytes load or are refused, and lookups in what was
// loaded never fail other than with the lookup's own error.
#include <string>

#include "FuzzSupport.h"
#include "config/TextCtrl.h"
#include "base/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("Fuzz.xml", data, size);
    TextCtrl texts;
    try {
        if (!texts.Load(path)) return 0;
    } catch (const TextCtrl::ETextError&) {
        return 0;  // not a language file, refused with its message
    }
    const char* const sections[] = {"Main", "Test", "Settings", ""};
    const char* const keys[] = {"_Key", "Caption", "", "_Quit"};
    for (const char* section : sections)
        for (const char* key : keys) {
            try {
                if (const auto text = texts.FindText(section, key)) FUZZ_CHECK(TextEncoding::IsValidUtf8(*text));
                FUZZ_CHECK(TextEncoding::IsValidUtf8(texts.GetText(section, key)));
            } catch (const TextCtrl::ETextError&) {
            }
        }
    return 0;
}
