/*
 * Builds the byte blobs and field-name rows that stand for records of old tables. PutInt32 fixes
 * the byte layout, and Samples, Int32s and Borg stack their numbers on it, each able to end in
 * stray bytes. TestRow and WatRow then place finished blobs among fixed field values. No state is
 * shared, and each call returns a new value.
 */
#pragma once
// Rows and blobs of the old database's test tables, for tests of the import.
#include <cstdint>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "support/FakeOldTableReader.h"

namespace old_rows {

// Writes the low byte first whatever the machine's own byte order: 258 becomes 02 01 00 00. The
// cast to unsigned comes before the shift, so -2 gives FE FF FF FF.
inline void PutInt32(OldBlob& blob, int32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        blob.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
}

// 20-byte samples: second, heart rate 100 + second, power, force, cadence.
inline OldBlob Samples(const std::vector<int>& seconds, size_t trailingBytes = 0) {
    OldBlob blob;
    for (int s : seconds)
        for (int32_t v : {s, 100 + s, 10 * s, 0, 60}) PutInt32(blob, v);
    // A count that is no multiple of 20 leaves an incomplete sample at the end.
    blob.insert(blob.end(), trailingBytes, 0x7F);
    return blob;
}
// Countdown(3) gives 3, 2, 1, which makes Samples write its seconds in falling order. Zero or less
// gives an empty list.
inline std::vector<int> Countdown(int from) {
    std::vector<int> seconds;
    for (int s = from; s >= 1; --s) seconds.push_back(s);
    return seconds;
}
inline OldBlob Int32s(std::vector<int32_t> values, size_t trailingBytes = 0) {
    OldBlob blob;
    for (int32_t v : values) PutInt32(blob, v);
    blob.insert(blob.end(), trailingBytes, 0x7F);
    return blob;
}
// The ratings start at offset 1, right after the flag: two ratings make 9 bytes.
inline OldBlob Borg(uint8_t flag, std::vector<int32_t> ratings, size_t trailingBytes = 0) {
    OldBlob blob{flag};
    const OldBlob values = Int32s(std::move(ratings), trailingBytes);
    blob.insert(blob.end(), values.begin(), values.end());
    return blob;
}

// 625 of a day's 1440 minutes is 10:25 in the morning.
inline const double kCreated = DateTime::EncodeDate(2003, 3, 14) + 625.0 / 1440;

// A row of an old tests table with the fields of every kind.
inline OldRow TestRow(const std::string& personId, const OldBlob& data, const OldBlob& borg,
                      const OldBlob& workloads, const std::string& protocolId = "07",
                      double created = kCreated) {
    return {{"ID", personId},
            {"Created", OldDateTime{created}},
            {"Supervisor", std::string("Sue")},
            {"AdditionalInfo", std::string("info")},
            {"PersonWeight", int64_t{72}},
            {"MaxHeartRate", int64_t{190}},
            {"Misc", int64_t{1}},
            {"WorkLoad", int64_t{600}},
            {"Rate", int64_t{140}},
            {"Power1", int64_t{50}},
            {"Power2", int64_t{100}},
            {"Power3", int64_t{150}},
            {"Rate1", int64_t{110}},
            {"Rate2", int64_t{125}},
            {"Rate3", int64_t{150}},
            {"Passed3", true},
            {"WorkLoad2", int64_t{450}},
            {"WorkLoad3", int64_t{600}},
            {"HRLimit", int64_t{170}},
            {"StartWatt", int64_t{25}},
            {"IncreaseWatt", int64_t{25}},
            {"TimePeriod", int64_t{120}},
            {"Distance", int64_t{3000}},
            {"Kcal", int64_t{210}},
            {"Mode", int64_t{2}},
            {"ProtocolID", protocolId},
            {"DataFile", data},
            {"BorgScale", borg},
            {"WorkloadInfo", workloads}};
}

// The person stands under "PersonID" here but under "ID" in TestRow, and the weight is 72000
// against 72 there. "TestID" is fixed, so rows from several calls share it.
inline OldRow WatRow(const std::string& personId, const OldBlob& flywheel, const OldBlob& heartRate,
                     double created = kCreated) {
    return {{"TestID", std::string("3")},        {"PersonID", personId},
            {"DateTime", OldDateTime{created}},  {"Supervisor", std::string("Sue")},
            {"AdditionalInfo", std::string("")}, {"BrakeWeight", int64_t{7500}},
            {"PersonWeight", int64_t{72000}},    {"TestDuration", int64_t{30}},
            {"FlywheelLog", flywheel},           {"HeartrateLog", heartRate}};
}

}  // namespace old_rows
