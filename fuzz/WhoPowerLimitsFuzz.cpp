// WHO power-limit files: any bytes give a refusal or, for exactly the file's
// size, limits for every class and group whose values fit the 16-bit words read.
#include <string_view>

#include "FuzzSupport.h"
#include "guided/WhoPowerLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto limits = WhoPowerLimits::Parse(bytes);
    FUZZ_CHECK(limits.has_value() == (size == WhoPowerLimits::kFileSize));
    if (!limits) return 0;
    for (int c = 0; c < static_cast<int>(WhoPowerLimits::kClasses); ++c)
        for (int g = 0; g < 3; ++g)
            for (const WhoPowerLimits::Range& range : limits->For(c, g))
                FUZZ_CHECK(range.low >= -32768 && range.low <= 32767 && range.high >= -32768 &&
                           range.high <= 32767);
    return 0;
}
