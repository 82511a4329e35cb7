#pragma once
// The quick start's decisions: instructions or logo, the completion list of
// every person, and what Enter in the quick-search box and the search
// buttons do with the typed text.
#include <memory>
#include <optional>
#include <string>

#include "browser/EnumString.h"

class CIxoBDataManager;

// Fewer than 3 stored tests of the seven aerobic kinds in the whole database;
// false where another program's lock kept one kind from being counted.
bool ShowsInstructions(CIxoBDataManager& data);

// "FirstName LastName (Group)" of every person, groups and members in the data manager's order.
std::shared_ptr<TEnumString> BuildQuickSearchList(CIxoBDataManager& data);

enum class QuickSearchEnter { Nothing, SearchPersons, SelectPerson };
// Enter acts on 2 characters or more: "?" first lists the matching persons, anything else jumps to one.
QuickSearchEnter QuickSearchEnterStep(const std::string& text);
// What the quick start's search button searches for: nothing up to 2 characters; a leading
// "?" goes together with the character after it.
std::optional<std::string> QuickStartSearchText(const std::string& text);
