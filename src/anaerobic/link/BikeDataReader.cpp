#include "anaerobic/link/BikeDataReader.h"

#include <algorithm>
#include <array>

BikeDataReader::BikeDataReader(std::unique_ptr<BikeInterface> link) : link_(std::move(link)) {}

void BikeDataReader::Attach(BikeObserver& observer) { observers_.push_back(&observer); }

void BikeDataReader::Detach(BikeObserver& observer) { std::erase(observers_, &observer); }

bool BikeDataReader::ReadStep() {
    kind_ = link_->ReadByte();
    if (kind_ != kPulse && kind_ != kBeat && kind_ != kEvent) return false;
    if (!ReadValue()) return false;
    const int value = value_;
    switch (kind_) {
        case kPulse: Notify([value](BikeObserver& o) { o.OnPulse(value); }); break;
        case kEvent: Notify([value](BikeObserver& o) { o.OnEvent(value); }); break;
        default: Notify([value](BikeObserver& o) { o.OnBeat(value); }); break;
    }
    return true;
}

bool BikeDataReader::ReadValue() {
    BikeInterface& link = *link_;
    int value = 0;
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t nibble = link.ReadByte();
        if (nibble > 15) return false;
        value = value * 16 + nibble;
    }
    value_ = value;
    return true;
}

template <class Call>
void BikeDataReader::Notify(Call call) {
    // Walks a copy: an observer that steps or changes the list while it is
    // told cannot end or skip this walk. Up to a handful of observers the
    // copy stays on the stack, so a packet costs no allocation.
    constexpr std::size_t kOnStack = 8;
    if (observers_.size() <= kOnStack) {
        std::array<BikeObserver*, kOnStack> observers;
        const std::size_t count = observers_.size();
        std::copy(observers_.begin(), observers_.end(), observers.begin());
        for (std::size_t i = 0; i < count; ++i) call(*observers[i]);
        return;
    }
    const std::vector<BikeObserver*> observers = observers_;
    for (BikeObserver* observer : observers) call(*observer);
}
