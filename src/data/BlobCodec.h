#pragma once
// List columns hold their entries back to back, little-endian, with no
// header: the blob's length gives the count. An empty list is stored as NULL.
#include <bit>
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

// Little-endian whatever the host's order. On a little-endian host each is one
// plain store or load: a synchronisation moves every sample of every test
// through here, and byte-wise stores through a char pointer are not merged
// (they may alias the entry being read).
inline void PutU32(char* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline uint32_t GetU32(const char* p) {
    uint32_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
    }
    return v;
}

// How one entry of a list is laid out: its size, and how it is written (at a
// place with room for kSize bytes) and read. A new list type adds a specialisation.
template <class E>
struct Entry;

template <>
struct Entry<int32_t> {
    static constexpr size_t kSize = 4;
    static void Put(char* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
    static int32_t Get(const char* p) { return static_cast<int32_t>(GetU32(p)); }
};

template <>
struct Entry<double> {
    static constexpr size_t kSize = 8;
    static void Put(char* p, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        PutU32(p, static_cast<uint32_t>(bits));
        PutU32(p + 4, static_cast<uint32_t>(bits >> 32));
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
    static void Put(char* p, const TestParams::TestData& s) {
        Entry<int32_t>::Put(p, s.Second);
        Entry<int32_t>::Put(p + 4, s.HeartRate);
        Entry<int32_t>::Put(p + 8, s.Power);
        Entry<int32_t>::Put(p + 12, s.Force);
        Entry<int32_t>::Put(p + 16, s.Rpm);
    }
    static TestParams::TestData Get(const char* p) {
        return {Entry<int32_t>::Get(p), Entry<int32_t>::Get(p + 4), Entry<int32_t>::Get(p + 8),
                Entry<int32_t>::Get(p + 12), Entry<int32_t>::Get(p + 16)};
    }
};

// Protocol step: duration in seconds, then level.
template <>
struct Entry<std::pair<uint32_t, uint32_t>> {
    static constexpr size_t kSize = 8;
    static void Put(char* p, const std::pair<uint32_t, uint32_t>& s) {
        PutU32(p, s.first);
        PutU32(p + 4, s.second);
    }
    static std::pair<uint32_t, uint32_t> Get(const char* p) { return {GetU32(p), GetU32(p + 4)}; }
};

template <class E>
Blob Encode(const std::vector<E>& list) {
    Blob blob;
    // Sized once and written in place: a test's samples run to tens of
    // thousands of entries, and a synchronisation encodes every one of them.
    blob.bytes.resize(list.size() * Entry<E>::kSize);
    char* p = blob.bytes.data();
    for (const E& e : list) {
        Entry<E>::Put(p, e);
        p += Entry<E>::kSize;
    }
    return blob;
}

// Appends every whole entry; bytes that do not make a whole entry are ignored.
template <class E>
void AppendDecoded(std::string_view bytes, std::vector<E>& out) {
    const size_t count = bytes.size() / Entry<E>::kSize;
    const size_t first = out.size();
    out.resize(first + count);
    const char* p = bytes.data();
    for (size_t i = 0; i < count; ++i, p += Entry<E>::kSize) out[first + i] = Entry<E>::Get(p);
}

template <class E>
std::vector<E> Decode(std::string_view bytes) {
    std::vector<E> out;
    AppendDecoded(bytes, out);
    return out;
}

}  // namespace BlobCodec
