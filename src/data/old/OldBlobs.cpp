#include "data/old/OldBlobs.h"

#include <algorithm>
#include <string_view>

#include "base/PlausibleReading.h"
#include "data/BlobCodec.h"

namespace OldBlobs {

namespace {
std::string_view View(const OldBlob& blob, size_t from = 0) {
    if (from >= blob.size()) return {};
    return {reinterpret_cast<const char*>(blob.data()) + from, blob.size() - from};
}
}  // namespace

std::vector<TestParams::TestData> Samples(const OldBlob& blob) {
    using Entry = BlobCodec::Entry<TestParams::TestData>;
    const std::string_view bytes = View(blob);
    std::vector<TestParams::TestData> samples;
    for (size_t at = 0; at + Entry::kSize <= bytes.size(); at += Entry::kSize) {
        samples.push_back(Entry::Get(bytes.data() + at));
        if (samples.back().Second == 0) break;
    }
    return samples;
}

bool SamplesCheckOut(const OldBlob& blob, const std::vector<TestParams::TestData>& samples) {
    // No exercise test lasts a day; a damaged byte in a second's upper bytes reaches beyond it.
    constexpr int32_t kLongestTest = 24 * 60 * 60;
    using Entry = BlobCodec::Entry<TestParams::TestData>;
    if (blob.size() >= 2 * Entry::kSize &&
        std::all_of(blob.begin(), blob.end(), [](uint8_t b) { return b == 0; }))
        return false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const int32_t second = samples[i].Second;
        if (second < 0 || second > kLongestTest) return false;
        if (i > 0 && second >= samples[i - 1].Second) return false;
    }
    return true;
}

bool SamplesPossible(const std::vector<TestParams::TestData>& samples) {
    namespace stored = plausible_reading::stored;
    return std::all_of(samples.begin(), samples.end(), [](const TestParams::TestData& sample) {
        return stored::HeartRate(sample.HeartRate) && stored::Power(sample.Power) &&
               stored::Cadence(sample.Rpm);
    });
}

bool WorkloadsPossible(const std::vector<int32_t>& workloads) {
    // Above any brake's range in either unit (6,000 kpm/min is about 1,000 W).
    constexpr int32_t kHighestWorkload = 30000;
    return std::all_of(workloads.begin(), workloads.end(),
                       [](int32_t workload) { return workload >= 0 && workload <= kHighestWorkload; });
}

Borg BorgScale(const OldBlob& blob, size_t sampleCount) {
    Borg borg;
    if (blob.empty()) return borg;
    borg.flag = blob[0];
    if (borg.flag == 1) {
        BlobCodec::AppendDecoded(View(blob, 1), borg.ratings);
        borg.ratings.resize(std::min(borg.ratings.size(), sampleCount / 60));
    }
    return borg;
}

std::vector<int32_t> Int32s(const OldBlob& blob, size_t limit) {
    auto values = BlobCodec::Decode<int32_t>(View(blob));
    values.resize(std::min(values.size(), limit));
    return values;
}

std::vector<int32_t> Int16s(const OldBlob& blob) {
    std::vector<int32_t> values;
    values.reserve(blob.size() / 2);
    for (size_t at = 0; at + 2 <= blob.size(); at += 2)
        values.push_back(static_cast<int16_t>(static_cast<uint16_t>(blob[at] | blob[at + 1] << 8)));
    return values;
}

}  // namespace OldBlobs
