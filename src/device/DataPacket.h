#pragma once
// One frame of the ergometer that runs its tests by itself, as it arrives over
// USB, and its decoded record. A frame is one transfer: fixed little-endian
// positions, its last byte the XOR of every byte before it.
#include <cstddef>
#include <cstdint>
#include <string>

struct dataPacket {
    std::uint8_t wordBFlag = 0;  // 1 when wordB came from positions 5-6 (byte 4 was 0)
    char sex = 'M';              // 'M' or 'F'
    std::string testKind;  // "Astrand", "YMCA", "Manual", "CALC O2"; an unknown kind byte keeps the last
    float workload = 0;    // W
    std::int32_t heartRate = 0;  // bpm
    float kcal = 0;
    float extraTenths1 = 0;
    float extraTenths2 = 0;
    std::int32_t extraLong = 0;
    std::string timeText;  // the time bytes as received
    double time = 0;       // time of day, in days
    std::string testTimeText;
    double testTime = 0;  // elapsed test time, in days
    std::int32_t wordA = 0;
    std::int32_t wordB = 0;
};

namespace usb_frame {

// Positions 0-29 and the check byte. Shorter frames would be decoded from the
// bytes a previous transfer left in the buffer, so they are dropped.
constexpr std::size_t kMinimumLength = 31;
constexpr std::size_t kBufferSize = 512;

// The kind texts of kind bytes 0 to 3.
constexpr const char* kKindTexts[] = {"Astrand", "YMCA", "Manual", "CALC O2"};

// The XOR of the first length - 1 bytes equals the last one.
bool HasValidCheckByte(const std::uint8_t* frame, std::size_t length);

// The fields' all-ones patterns, which the ergometer sends for no value.
constexpr std::int32_t kNoHeartRate = 255;
constexpr float kNoWorkload = 6553.5f;  // 65535 tenths

// Whether a decoded frame holds a reading: a heart rate and workload the
// ergometer can report, neither its no-value pattern. A frame without one is
// no sample of its second.
bool HoldsReading(const dataPacket& packet);

}  // namespace usb_frame

// Decodes a frame into `packet`, which holds the previous frame's values (its
// kind text stays for an unknown kind byte). False, leaving `packet` as it was,
// for a frame that is too short, fails its check byte or whose times cannot be
// formed (hours above 23, or minutes above 59 after a seconds byte above 59 was
// carried into them).
bool DecodeFrame(const std::uint8_t* frame, std::size_t length, dataPacket& packet);

// Whole seconds of a packet's test time (its hours are not counted).
int TestSeconds(const dataPacket& packet);
