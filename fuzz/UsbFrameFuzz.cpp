// USB frames of the ergometer that runs its tests by itself: any bytes a
// transfer can deliver decode or are dropped whole, and what decodes stays
// within what the frame's fields can hold.
#include <vector>

#include "FuzzSupport.h"
#include "device/DataPacket.h"

namespace {

void Check(const uint8_t* data, size_t size, dataPacket& packet) {
    const dataPacket before = packet;
    if (!DecodeFrame(data, size, packet)) {
        FUZZ_CHECK(packet.testKind == before.testKind && packet.testTime == before.testTime);
        return;
    }
    FUZZ_CHECK(size >= usb_frame::kMinimumLength && usb_frame::HasValidCheckByte(data, size));
    FUZZ_CHECK(packet.sex == 'M' || packet.sex == 'F');
    FUZZ_CHECK(packet.heartRate >= 0 && packet.heartRate <= 255);
    FUZZ_CHECK(packet.workload >= 0 && packet.workload <= 6553.5f);
    FUZZ_CHECK(packet.time >= 0 && packet.time < 1);
    const int seconds = TestSeconds(packet);
    FUZZ_CHECK(seconds >= 0 && seconds < 3600);
    FUZZ_CHECK(packet.testKind == before.testKind || packet.testKind == "Astrand" ||
               packet.testKind == "YMCA" || packet.testKind == "Manual" || packet.testKind == "CALC O2");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > usb_frame::kBufferSize) return 0;
    dataPacket packet;
    Check(data, size, packet);
    // The same bytes with a check byte that holds, so the decoding itself is reached.
    std::vector<uint8_t> sealed(data, data + size);
    uint8_t sum = 0;
    for (const uint8_t b : sealed) sum ^= b;
    sealed.push_back(sum);
    if (sealed.size() <= usb_frame::kBufferSize) Check(sealed.data(), sealed.size(), packet);
    return 0;
}
