/*
 * Keeps completion texts sorted by an upper-cased key and hands them out from a movable position.
 * AddObject and AddObjects both leave the entries sorted; Next, Skip and Reset move the position
 * and never change the entries. The position must not exceed the entry count, which Skip relies
 * on. FindPerson ignores the position and matches against the persons themselves, so they must
 * still exist when it is called.
 */
#include "browser/EnumString.h"

#include <algorithm>

#include "base/TextCase.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"

std::string QuickSearchText(const CIxoPerson& person) {
    return person.FirstName + " " + person.LastName + " (" + (person.Group ? person.Group->Name : std::string()) + ")";
}

void TEnumString::Clear() {
    entries_.clear();
    // Must go with the entries: a position left beyond the new size would make the subtraction in
    // Skip wrap around.
    position_ = 0;
}

void TEnumString::AddObject(const std::string& text, CIxoPerson* person) {
    Entry entry{text, UpperCaseLatin(text), person};
    // After every equal text: equal texts keep the order they came in.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.orderKey,
                                     [](const std::string& key, const Entry& e) { return key < e.orderKey; });
    entries_.insert(at, std::move(entry));
}

void TEnumString::AddObjects(std::vector<std::pair<std::string, CIxoPerson*>> objects) {
    entries_.reserve(entries_.size() + objects.size());
    for (auto& [text, person] : objects) {
        // The key is made before the text is moved into the entry, as the moved-from text can no
        // longer be relied on.
        std::string key = UpperCaseLatin(text);
        entries_.push_back({std::move(text), std::move(key), person});
    }
    // Stable: equal texts stay in the order they came in, after the entries already there.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.orderKey < b.orderKey; });
}

// Scans in list order and builds each person's text afresh, so the person's current names and
// group decide, not the text stored with the entry. Entries without a person are passed over.
CIxoPerson* TEnumString::FindPerson(const std::string& text) const {
    if (text.empty()) return nullptr;
    const std::string wanted = UpperCaseLatin(text);
    for (const Entry& entry : entries_)
        if (entry.person && UpperCaseLatin(QuickSearchText(*entry.person)).rfind(wanted, 0) == 0) return entry.person;
    return nullptr;
}

EnumResult TEnumString::Next(size_t wanted, std::vector<std::string>& texts, size_t* fetched) {
    size_t delivered = 0;
    while (delivered < wanted && position_ < entries_.size()) {
        texts.push_back(entries_[position_++].text);
        ++delivered;
    }
    if (fetched) *fetched = delivered;
    // Asking for 0 texts gives Ok even at the end. With 2 entries left, asking for 3 appends 2 and
    // gives False.
    return delivered == wanted ? EnumResult::Ok : EnumResult::False;
}

EnumResult TEnumString::Skip(size_t count) {
    // Compared with what is left rather than by adding, so a huge count cannot overflow. With 5
    // entries at position 3, Skip(2) ends at 5 with Ok and Skip(3) ends at 5 with False.
    if (count <= entries_.size() - position_) {
        position_ += count;
        return EnumResult::Ok;
    }
    position_ = entries_.size();
    return EnumResult::False;
}

EnumResult TEnumString::Reset() {
    position_ = 0;
    return EnumResult::Ok;
}

// The copy holds the same person pointers, so it too must be dropped before the persons are freed.
std::shared_ptr<TEnumString> TEnumString::Clone() const { return std::make_shared<TEnumString>(*this); }
