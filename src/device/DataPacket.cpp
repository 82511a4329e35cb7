/*
 * Turns binary frames into records. DecodeFrame checks length and check byte, fills a copy of the
 * previous record and hands it over only once both times have proved valid. A decoded record may
 * still lack a measurement, which HoldsReading decides separately.
 */
#include "device/DataPacket.h"

#include <cstdio>

#include "base/DateTime.h"
#include "base/PlausibleReading.h"

namespace {

// Low byte first: 0x2C, 0x01 gives 44 + 256 = 300. The caller makes sure that at + 1 lies within
// the frame.
unsigned Word(const std::uint8_t* frame, std::size_t at) { return frame[at] | (frame[at + 1] << 8); }

// Tenths are taken from the exact integer in extended precision and kept as float.
float Tenths(unsigned raw) { return static_cast<float>(static_cast<long double>(raw) * 0.1L); }

// A seconds byte above 59 is carried into its minutes as one whole minute.
bool CarriedTime(int hours, int minutes, int seconds, double& value) {
    // 12:30:75 becomes 12:31:00, not 12:31:15. 12:59:60 carries to minute 60 and is refused below.
    if (seconds > 59) {
        ++minutes;
        seconds = 0;
    }
    if (hours > 23 || minutes > 59) return false;
    value = DateTime::EncodeTime(hours, minutes, seconds);
    return true;
}

}  // namespace

namespace usb_frame {

bool HasValidCheckByte(const std::uint8_t* frame, std::size_t length) {
    if (length == 0) return false;
    std::uint8_t sum = 0;
    // The bytes 0x12, 0x34 need 0x26 as their last byte.
    for (std::size_t i = 0; i + 1 < length; ++i) sum ^= frame[i];
    return sum == frame[length - 1];
}

bool HoldsReading(const dataPacket& packet) {
    // Comparing floats with != works here, since 6553.5 has an exact float form.
    return packet.heartRate != kNoHeartRate && packet.workload != kNoWorkload &&
           plausible_reading::HeartRate(packet.heartRate) && plausible_reading::Power(packet.workload);
}

}  // namespace usb_frame

bool DecodeFrame(const std::uint8_t* frame, std::size_t length, dataPacket& packet) {
    if (length < usb_frame::kMinimumLength || !usb_frame::HasValidCheckByte(frame, length)) return false;
    // Working on a copy keeps `packet` whole when a time fails late, and carries the last kind
    // text over.
    dataPacket next = packet;
    next.wordBFlag = frame[4] == 0 ? 1 : 0;
    next.wordB = static_cast<std::int32_t>(Word(frame, frame[4] == 0 ? 5 : 7));
    next.sex = frame[9] == 0 ? 'M' : 'F';
    if (frame[10] < std::size(usb_frame::kKindTexts)) next.testKind = usb_frame::kKindTexts[frame[10]];
    next.wordA = static_cast<std::int32_t>(Word(frame, 3));
    next.workload = Tenths(Word(frame, 11));
    next.heartRate = frame[13];
    next.kcal = Tenths(Word(frame, 14));
    next.extraTenths1 = Tenths(Word(frame, 16));
    next.extraTenths2 = Tenths(frame[18]);
    // The top byte is widened to unsigned before the shift, as 0x80 << 24 would overflow an int.
    // Four 0xFF bytes give -1.
    next.extraLong =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(frame[19]) | (frame[20] << 8) |
                                  (frame[21] << 16) | (static_cast<std::uint32_t>(frame[22]) << 24));
    char text[64];
    std::snprintf(text, sizeof text, " %d : %d : %d , %d / %d ", frame[23], frame[24], frame[25], frame[26],
                  frame[27]);
    next.timeText = text;
    if (!CarriedTime(frame[23], frame[24], frame[25], next.time)) return false;
    std::snprintf(text, sizeof text, " %d : %d", frame[28], frame[29]);
    next.testTimeText = text;
    // With the hours fixed at 0, 59 minutes and 59 seconds is the longest test time accepted;
    // 59:60 is refused.
    if (!CarriedTime(0, frame[28], frame[29], next.testTime)) return false;
    packet = std::move(next);
    return true;
}

// A test time of 12:34 gives 12 * 60 + 34 = 754.
int TestSeconds(const dataPacket& packet) {
    const DateTime::Time t = DateTime::DecodeTime(packet.testTime);
    return t.minute * 60 + t.second;
}
