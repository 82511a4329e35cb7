#pragma once
// List columns hold their entries back to back, little-endian, with no
// header: the blob's length gives the count. An empty list is stored as NULL.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/TestParams.h"

// The bytes of a list column; binds as NULL when empty, unless the column
// keeps an empty list as a zero-length blob.
struct Blob {
    std::string bytes;
    bool emptyAsNull = true;
};

namespace BlobCodec {

inline void PutU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline uint32_t GetU32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
}

// How one entry of a list is laid out: its size, and how it is written and read.
// A new list type adds a specialisation.
template <class E>
struct Entry;

template <>
struct Entry<int32_t> {
    static constexpr size_t kSize = 4;
    static void Put(std::string& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
    static int32_t Get(const char* p) { return static_cast<int32_t>(GetU32(p)); }
};

template <>
struct Entry<double> {
    static constexpr size_t kSize = 8;
    static void Put(std::string& out, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutU32(out, static_cast<uint32_t>(bits));
        PutU32(out, static_cast<uint32_t>(bits >> 32));
    }
    static double Get(const char* p) {
        const uint64_t bits = GetU32(p) | static_cast<uint64_t>(GetU32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
};

// Sample: second, heart rate, power, force, cadence.
template <>
struct Entry<TestParams::TestData> {
    static constexpr size_t kSize = 20;
    static void Put(std::string& out, const TestParams::TestData& s) {
        for (int32_t v : {s.Second, s.HeartRate, s.Power, s.Force, s.Rpm}) Entry<int32_t>::Put(out, v);
    }
    static TestParams::TestData Get(const char* p) {
        auto at = [p](int i) { return Entry<int32_t>::Get(p + 4 * i); };
        return {at(0), at(1), at(2), at(3), at(4)};
    }
};

// Protocol step: duration in seconds, then level.
template <>
struct Entry<std::pair<uint32_t, uint32_t>> {
    static constexpr size_t kSize = 8;
    static void Put(std::string& out, const std::pair<uint32_t, uint32_t>& s) {
        PutU32(out, s.first);
        PutU32(out, s.second);
    }
    static std::pair<uint32_t, uint32_t> Get(const char* p) { return {GetU32(p), GetU32(p + 4)}; }
};

template <class E>
Blob Encode(const std::vector<E>& list) {
    Blob blob;
    blob.bytes.reserve(list.size() * Entry<E>::kSize);
    for (const E& e : list) Entry<E>::Put(blob.bytes, e);
    return blob;
}

// Appends every whole entry; bytes that do not make a whole entry are ignored.
template <class E>
void AppendDecoded(std::string_view bytes, std::vector<E>& out) {
    const size_t count = bytes.size() / Entry<E>::kSize;
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) out.push_back(Entry<E>::Get(bytes.data() + i * Entry<E>::kSize));
}

template <class E>
std::vector<E> Decode(std::string_view bytes) {
    std::vector<E> out;
    AppendDecoded(bytes, out);
    return out;
}

}  // namespace BlobCodec
