#include "anaerobic/export/ZorqRawStamps.h"

namespace {

// The stored log adds 2^28 - 1 to the stamps after the ergometer's 28-bit
// counter wrapped; the raw table shows the counter again.
constexpr uint32_t kCounterWrap = 268435456;
constexpr uint32_t kStoredWrapOffset = 268435455;
constexpr int32_t kRawStartMarker = -1;

std::string RawStampText(int32_t entry) {
    const auto v = static_cast<uint32_t>(entry);
    return std::to_string(v < kCounterWrap ? v : v - kStoredWrapOffset);
}

}  // namespace

std::vector<std::string> ZorqRawStampLines(const std::vector<int32_t>& log) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == kRawStartMarker) {
            if (++i < log.size()) lines.push_back("192\t" + RawStampText(log[i]));
        } else {
            lines.push_back("128\t" + RawStampText(log[i]));
        }
    }
    return lines;
}
