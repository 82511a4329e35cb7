#pragma once
// The sprint ergometer's link from memory, for one thread: the bytes in order,
// then the blank (a byte that starts no packet) for every further read. It
// counts what was asked of it. Header only, so benchmarks and fuzz targets use
// it without the test library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/BikeInterface.h"

class ByteVectorLink : public BikeInterface {
public:
    explicit ByteVectorLink(std::vector<std::uint8_t> bytes = {}) : bytes_(std::move(bytes)) {}

    std::uint8_t ReadByte() override {
        ++reads_;
        return position_ < bytes_.size() ? bytes_[position_++] : kBlank;
    }
    bool DropLoad() override {
        ++dropLoads_;
        return true;
    }
    bool LinkFailed() const override { return failed_; }

    void Append(const std::vector<std::uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // Starts reading from the first byte again.
    void Rewind() { position_ = 0; }
    bool AtEnd() const { return position_ >= bytes_.size(); }
    void SetFailed(bool failed) { failed_ = failed; }
    int DropLoads() const { return dropLoads_; }
    std::size_t Reads() const { return reads_; }

    static constexpr std::uint8_t kBlank = 0x20;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t reads_ = 0;
    int dropLoads_ = 0;
    bool failed_ = false;
};

// One packet of the stream: the start byte and the value's seven nibbles,
// most significant first.
inline std::vector<std::uint8_t> SprintPacket(std::uint8_t kind, std::uint32_t value) {
    std::vector<std::uint8_t> packet{kind};
    for (int shift = 24; shift >= 0; shift -= 4)
        packet.push_back(static_cast<std::uint8_t>((value >> shift) & 0xF));
    return packet;
}
