#pragma once
// The layouts of the old database's blob fields: little-endian values back to
// back. No reader goes past a blob's end; a cut value is dropped.
#include <cstdint>
#include <vector>

#include "data/TestParams.h"
#include "data/old/OldTable.h"

namespace OldBlobs {

// The samples of a "DataFile" in blob order: at most size / 20 of them, up to
// and including the first whose second is 0.
std::vector<TestParams::TestData> Samples(const OldBlob& blob);

// Whether `samples`, read from `blob` by Samples, are a record: their
// seconds fall strictly from the test's last one (the first in the blob) and
// stay within a day and above -1, and the blob is not zeros where more than
// one sample should be (a damaged pointer into the blob file reads so). Gaps
// are no damage: guided tests keep only the typed minutes or stages.
bool SamplesCheckOut(const OldBlob& blob, const std::vector<TestParams::TestData>& samples);

// Whether every sample holds a heart rate, power and cadence that some
// ergometer and belt can give (plausible_reading::stored); a damaged byte in a
// value's upper bytes reaches far beyond them.
bool SamplesPossible(const std::vector<TestParams::TestData>& samples);

// Whether every "WorkloadInfo" entry is a workload some test can have set:
// kpm/min for Åstrand tests, the mode's unit for manual tests.
bool WorkloadsPossible(const std::vector<int32_t>& workloads);

// A "BorgScale": the flag byte (0 for an empty blob) and, when it is 1, one
// rating per whole minute of `sampleCount` samples, as many as the blob holds.
struct Borg {
    uint8_t flag = 0;
    std::vector<int32_t> ratings;
};
Borg BorgScale(const OldBlob& blob, size_t sampleCount);

// At most `limit` whole 32-bit values from the start.
std::vector<int32_t> Int32s(const OldBlob& blob, size_t limit = SIZE_MAX);

// Every whole 16-bit value, widened with its sign.
std::vector<int32_t> Int16s(const OldBlob& blob);

}  // namespace OldBlobs
