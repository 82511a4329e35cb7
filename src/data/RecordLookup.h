#pragma once
// Records refer to each other by row ID in the tables and by address in memory.
#include <cstdint>
#include <optional>

// The first record of `records` with the ID, or null.
template <class Container>
auto FindById(Container& records, int id) -> decltype(&*records.begin()) {
    for (auto& r : records)
        if (r.ID == id) return &r;
    return nullptr;
}

// The ID column of a reference: NULL when there is none.
template <class R>
std::optional<int32_t> IdOrNull(const R* record) {
    return record ? std::optional<int32_t>(record->ID) : std::nullopt;
}
