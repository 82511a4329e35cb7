// List columns: decoding any blob and encoding the result gives back its
// whole entries byte for byte, for every entry layout.
#include <string>
#include <string_view>
#include <utility>

#include "FuzzSupport.h"
#include "data/BlobCodec.h"

namespace {

template <class E>
void RoundTrip(std::string_view bytes) {
    const auto list = BlobCodec::Decode<E>(bytes);
    const size_t whole = bytes.size() / BlobCodec::Entry<E>::kSize * BlobCodec::Entry<E>::kSize;
    FUZZ_CHECK(list.size() * BlobCodec::Entry<E>::kSize == whole);
    FUZZ_CHECK(BlobCodec::Encode(list).bytes == bytes.substr(0, whole));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RoundTrip<int32_t>(bytes);
    RoundTrip<double>(bytes);
    RoundTrip<TestParams::TestData>(bytes);
    RoundTrip<std::pair<uint32_t, uint32_t>>(bytes);
    return 0;
}
