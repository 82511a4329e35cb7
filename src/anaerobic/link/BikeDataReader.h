#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anaerobic/link/BikeObserver.h"
#include "device/BikeInterface.h"

// Assembles the sprint ergometer's packets from its byte stream and hands each
// to the attached observers. A packet is a start byte (0x80 flywheel pulse,
// 0xE0 heart beat, 0xC0 start event) and seven bytes of four bits each, most
// significant first: a 28-bit value. One thread steps a reader; observers are
// attached and detached only while it is not stepping.
class BikeDataReader {
public:
    static constexpr std::uint8_t kPulse = 0x80;
    static constexpr std::uint8_t kBeat = 0xE0;
    static constexpr std::uint8_t kEvent = 0xC0;

    explicit BikeDataReader(std::unique_ptr<BikeInterface> link);
    BikeDataReader(const BikeDataReader&) = delete;
    BikeDataReader& operator=(const BikeDataReader&) = delete;

    // Appends without looking for duplicates: one attached twice hears every packet twice.
    void Attach(BikeObserver& observer);
    // Removes every occurrence.
    void Detach(BikeObserver& observer);

    // Reads one byte and, when it starts a packet, the rest of it: true when a
    // whole packet was read and handed on. A byte that starts no packet is
    // skipped; a byte above 15 inside a packet breaks it and is consumed, so
    // the next step begins with the byte after it.
    bool ReadStep();

    BikeInterface& Link() { return *link_; }
    bool LinkFailed() const { return link_->LinkFailed(); }

private:
    bool ReadValue();
    template <class Call>
    void Notify(Call call);

    std::unique_ptr<BikeInterface> link_;
    std::vector<BikeObserver*> observers_;
    std::uint8_t kind_ = 0;
    int value_ = 0;
};
