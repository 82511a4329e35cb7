// The ergometer's replies: the number readers of both firmware generations
// and the heart-rate filter take any bytes a line can deliver.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "device/PulseFilter.h"
#include "device/TesvalInterfaceV10.h"
#include "device/TesvalInterfaceV11.h"

// Feeds the same input to each reader in turn; an input passes when no check fails and nothing but
// EBadArgs is thrown.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string reply(bytes);
    PulseFilter filter;
    // Starting one above the size makes the first pass run even for an empty reply; the loop ends
    // once a call no longer shortens it.
    for (size_t before = reply.size() + 1; reply.size() < before;) {
        before = reply.size();
        const int number = TesvalInterfaceV11::ParseNextNumber(reply);
        FUZZ_CHECK(number >= -1);
        (void)filter.Filter(number);
    }

    for (const char* key : {"rpmres", "bpmres", "powres", "forres", ""}) {
        try {
            (void)TesvalInterfaceV10::ParseTaggedValue(bytes, key);
        } catch (const TesvalInterfaceV10::EBadArgs&) {
        }
    }
    // The start is capped at the size because substr throws past the end; under 7 bytes the
    // reading is empty.
    try {
        (void)TesvalInterfaceV10::ParseReading(bytes.substr(bytes.size() < 7 ? bytes.size() : 7));
    } catch (const TesvalInterfaceV10::EBadArgs&) {
    }

    PulseFilter wild;
    // The top byte is shifted as unsigned, since 0x80 or more shifted by 24 would overflow an int.
    for (size_t i = 0; i + 4 <= size; i += 4)
        (void)wild.Filter(static_cast<int>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                           static_cast<unsigned>(data[i + 3]) << 24));
    return 0;
}
