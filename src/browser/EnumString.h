#pragma once
// The quick-search box's completion list: texts with the persons they stand
// for, kept in case-insensitive order (equal texts in the order they were
// added), read one after another like an enumerator. The persons are not
// owned; the browser builds a new list at every showing of the quick start
// and drops it when the data manager reloads.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CIxoPerson;

// An enumerator's answer: Ok when everything asked for was done, else False.
enum class EnumResult { Ok = 0, False = 1 };

class TEnumString {
public:
    void Clear();
    void AddObject(const std::string& text, CIxoPerson* person);
    // The same list as AddObject for each in turn, without shifting the entries
    // after every insertion: a clinic's ten thousand persons took a quarter of
    // the program's start that way.
    void AddObjects(std::vector<std::pair<std::string, CIxoPerson*>> objects);
    size_t Count() const { return entries_.size(); }

    // The person of the first entry, in list order, whose "FirstName LastName (Group)"
    // begins with `text`, both upper-cased; null for none and for the empty text.
    CIxoPerson* FindPerson(const std::string& text) const;

    // Appends up to `wanted` texts from the current position to `texts`; `fetched`
    // (when given) receives how many. Ok only when all `wanted` were delivered.
    EnumResult Next(size_t wanted, std::vector<std::string>& texts, size_t* fetched = nullptr);
    // Past the end the position stops at the end, with False.
    EnumResult Skip(size_t count);
    EnumResult Reset();
    // A list of its own with the same entries and position.
    std::shared_ptr<TEnumString> Clone() const;

private:
    struct Entry {
        std::string text;
        std::string orderKey;
        CIxoPerson* person;
    };
    std::vector<Entry> entries_;
    size_t position_ = 0;
};

// The completion text of a person: "FirstName LastName (Group)".
std::string QuickSearchText(const CIxoPerson& person);
