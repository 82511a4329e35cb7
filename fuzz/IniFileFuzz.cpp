// The INI reader and writer: a loaded document written back and loaded again
// gives the same text, a valid UTF-8 file in the written form comes back byte
// for byte, and a written key reads back as written.
#include <string>

#include "FuzzSupport.h"
#include "base/IniFile.h"
#include "base/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("fuzz.ini", data, size);
    IniFile first(path);
    FUZZ_CHECK(first.Load());
    const std::string text = first.Text();
    FUZZ_CHECK(TextEncoding::IsValidUtf8(text));
    FUZZ_CHECK(first.Save());

    IniFile second(path);
    FUZZ_CHECK(second.Load());
    FUZZ_CHECK(second.Text() == text);

    second.WriteString("Fuzz Section", "FuzzKey", "value 1,5");
    second.WriteInteger("Settings", "Language", -42);
    FUZZ_CHECK(second.ReadString("fuzz section", "fuzzkey", "") == "value 1,5");
    FUZZ_CHECK(second.ReadInteger("settings", "LANGUAGE", 0) == -42);
    (void)second.ReadFloat("Settings", "Weight", 0.0);
    (void)second.ReadBool("Settings", "Flag", false);
    return 0;
}
