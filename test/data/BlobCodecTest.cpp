/*
 * Fixes the byte layout that BlobCodec gives to lists of integers, doubles, pairs and test
 * samples, and how it reads them back. Encoding is compared with literal bytes, so a change of
 * layout shows up even if encoder and decoder change together. Decoding is tried on shortened
 * input as well as on full round trips.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/BlobCodec.h"

namespace {

// Takes ints so that values such as 0xFE need no cast, and keeps zero bytes, at which a plain
// string literal would be cut off.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST(BlobCodec, EntriesAreLittleEndianAndBackToBack) {
    using Step = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(BlobCodec::Encode(std::vector<Step>{{150, 150}, {60, 25}}).bytes,
              Bytes({0x96, 0, 0, 0, 0x96, 0, 0, 0, 0x3C, 0, 0, 0, 0x19, 0, 0, 0}));
    // -2 is stored in two's complement, 0xFFFFFFFE, lowest byte first.
    EXPECT_EQ(BlobCodec::Encode(std::vector<int32_t>{1, -2, 0x01020304}).bytes,
              Bytes({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    EXPECT_EQ(BlobCodec::Encode(std::vector<TestParams::TestData>{{1, 2, 3, 4, -5}}).bytes,
              Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}));
    // 1.0 has the bit pattern 0x3FF0000000000000, so its only nonzero bytes come last.
    EXPECT_EQ(BlobCodec::Encode(std::vector<double>{1.0, -0.5}).bytes,
              Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0xE0, 0xBF}));
    EXPECT_EQ(BlobCodec::Encode(std::vector<int32_t>{}).bytes, "");

    // The extremes keep their sign bits and the double's special values their
    // bit patterns.
    EXPECT_EQ(BlobCodec::Encode(std::vector<int32_t>{INT32_MIN, INT32_MAX, -1}).bytes,
              Bytes({0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(BlobCodec::Encode(std::vector<Step>{{UINT32_MAX, 0x80000000u}}).bytes,
              Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}));
    // Comparing bytes matters here, since -0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(BlobCodec::Encode(std::vector<double>{-0.0, -std::numeric_limits<double>::infinity()}).bytes,
              Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF}));
}

TEST(BlobCodec, ALongListIsItsEntriesEncodedOneAfterAnother) {
    std::vector<TestParams::TestData> samples;
    // Mixes signs and magnitudes in the fields; the largest shift, 999 << 20, still fits in an
    // int32_t.
    for (int32_t i = 0; i < 1000; ++i) samples.push_back({i, 7 * i - 3000, -i, i << 20, ~i});
    const std::string bytes = BlobCodec::Encode(samples).bytes;
    std::string oneByOne;
    for (const auto& s : samples) oneByOne += BlobCodec::Encode(std::vector<TestParams::TestData>{s}).bytes;
    EXPECT_EQ(bytes, oneByOne);
    EXPECT_EQ(BlobCodec::Decode<TestParams::TestData>(bytes), samples);
}

TEST(BlobCodec, DecodersReadWholeEntriesOnly) {
    const std::vector<TestParams::TestData> samples{{0, 60, 50, 10, 55}, {1, 61, 75, 12, 60}, {2, -1, 0, 0, 0}};
    const std::string sampleBytes = BlobCodec::Encode(samples).bytes;
    struct Case { size_t length; size_t samples; size_t ints; size_t doubles; size_t steps; };
    // A sample takes 20 bytes, an int 4, a double or a step 8. Of 45 bytes, 2 samples, 11 ints and
    // 5 doubles or steps are whole; the rest is dropped without an error.
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {10, 0, 2, 1, 1}, {19, 0, 4, 2, 2},
        {20, 1, 5, 2, 2}, {45, 2, 11, 5, 5}, {60, 3, 15, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string_view bytes(sampleBytes.data(), c.length);
        const auto decoded = BlobCodec::Decode<TestParams::TestData>(bytes);
        EXPECT_EQ(decoded, std::vector<TestParams::TestData>(samples.begin(), samples.begin() + c.samples));
        EXPECT_EQ(BlobCodec::Decode<int32_t>(bytes).size(), c.ints);
        EXPECT_EQ(BlobCodec::Decode<double>(bytes).size(), c.doubles);
        // The extra parentheses keep the macro from splitting its argument at the template's
        // comma.
        EXPECT_EQ((BlobCodec::Decode<std::pair<uint32_t, uint32_t>>(bytes).size()), c.steps);
    }
    const std::vector<double> signal{3.25, -1e300, 0.0};
    EXPECT_EQ(BlobCodec::Decode<double>(BlobCodec::Encode(signal).bytes), signal);

    std::vector<int32_t> ratings{9};
    // Appending keeps what the vector already holds, here the 9.
    BlobCodec::AppendDecoded(BlobCodec::Encode(std::vector<int32_t>{11, 13}).bytes, ratings);
    EXPECT_EQ(ratings, (std::vector<int32_t>{9, 11, 13}));
}
