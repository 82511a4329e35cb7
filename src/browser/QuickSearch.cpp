/*
 * Decides what the quick start shows and how typed text is taken. ShowsInstructions adds up the
 * tests of the whole file, and BuildQuickSearchList turns the loaded groups' members into the
 * completion list. The two text functions measure length in UTF-8 characters, so an accented
 * letter counts once, and both look for a leading "?".
 */
#include "browser/QuickSearch.h"

#include "data/IxoBDataManager.h"

namespace {

// Characters, not bytes: the texts are UTF-8.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as "Å"
    // adds 1.
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

// The text after its first `characters` characters.
std::string DropCharacters(const std::string& text, size_t characters) {
    // Stops at the first byte of the character after the dropped ones, so none is cut in two:
    // "?Åsa" without 2 characters is "sa". A shorter text gives an empty one.
    size_t at = 0;
    for (size_t seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == characters) break;
    }
    return text.substr(at);
}

}  // namespace

bool ShowsInstructions(CIxoBDataManager& data) {
    // Spans all seven counts, which are made before the loop looks at the first; the null argument
    // means no group, hence the whole file.
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    int tests = 0;
    for (const std::optional<int> count :
         {data.CountPWCTests(nullptr), data.CountAstrandTests(nullptr), data.CountWHOTests(nullptr),
          data.CountYMCATests(nullptr), data.CountCustomTests(nullptr), data.CountManualTests(nullptr),
          data.CountRampTests(nullptr)}) {
        // Tests another program's lock kept from being counted may well be there: no advice for a new user.
        if (!count) return false;
        tests += *count;
    }
    return tests < 3;
}

std::shared_ptr<TEnumString> BuildQuickSearchList(CIxoBDataManager& data) {
    std::vector<std::pair<std::string, CIxoPerson*>> persons;
    // The list keeps pointers into the groups' Members, so it must not outlive the current load.
    for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup())
        for (CIxoPerson& person : group->Members) persons.emplace_back(QuickSearchText(person), &person);
    auto list = std::make_shared<TEnumString>();
    list->AddObjects(std::move(persons));
    return list;
}

QuickSearchEnter QuickSearchEnterStep(const std::string& text) {
    // The length check also makes sure that text[0] exists.
    if (CharacterCount(text) < 2) return QuickSearchEnter::Nothing;
    return text[0] == '?' ? QuickSearchEnter::SearchPersons : QuickSearchEnter::SelectPerson;
}

std::optional<std::string> QuickStartSearchText(const std::string& text) {
    if (CharacterCount(text) <= 2) return std::nullopt;
    // "?ab" searches for "b", "? an" for "an", and "ann" for itself.
    return text[0] == '?' ? DropCharacters(text, 2) : text;
}
