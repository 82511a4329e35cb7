#pragma once
// A small old Paradox database written with pxlib: groups and persons.
#include <string>

#include "support/ParadoxWriter.h"

namespace old_db {

// "GROUPS.DB": old IDs "1" (Runners) and "2" (Swimmers).
inline void WriteGroups(const std::string& folder, const std::string& fileName = "GROUPS") {
    using paradox::Type;
    paradox::WriteTable(folder, fileName,
                        {{"ID", Type::Alpha, 10}, {"Name", Type::Alpha}, {"ContactFirstName", Type::Alpha},
                         {"ContactLastName", Type::Alpha}, {"ContactPhone", Type::Alpha},
                         {"AdditionalInfo", Type::Alpha}, {"ContactEmail", Type::Alpha}, {"Created", Type::Timestamp}},
                        {{std::string("1"), std::string("Runners"), std::string("Ann"), std::string("Berg"),
                          std::string("555"), std::string(""), std::string("ann@example.org"),
                          paradox::Timestamp{2001, 5, 2, 8, 0, 0}},
                         {std::string("2"), std::string("Swimmers"), std::string("Bo"), std::string("Ek"),
                          std::string(""), std::string("pool"), std::string(""),
                          paradox::Timestamp{2002, 1, 3, 9, 30, 0}}});
}

// "persons.db": Eva Lund (old ID "10") and Åke Ny ("11") in group "1", Ola Vik ("12") in group "2".
inline void WritePersons(const std::string& folder, const std::string& fileName = "persons") {
    using paradox::Type;
    auto person = [](const char* id, const char* group, const char* first, const char* last, const char* country,
                     double weight) -> std::vector<paradox::Cell> {
        return {std::string(id), std::string(group), std::string(first), std::string(last), std::string("Main St 1"),
                std::string("123"), std::string("Town"), std::string(country), std::string("999"),
                std::string("x@example.org"), std::string("F"), paradox::Date{1970, 6, 15}, paradox::Number{weight},
                int32_t{168}, std::string("note"), paradox::Timestamp{2003, 3, 14, 10, 25, 0}};
    };
    paradox::WriteTable(folder, fileName,
                        {{"ID", Type::Alpha, 10}, {"GroupID", Type::Alpha, 10}, {"FirstName", Type::Alpha},
                         {"LastName", Type::Alpha}, {"StreetAddress", Type::Alpha}, {"PostCode", Type::Alpha},
                         {"Town", Type::Alpha}, {"Country", Type::Alpha}, {"Phone", Type::Alpha},
                         {"Email", Type::Alpha}, {"Sex", Type::Alpha, 1}, {"DateOfBirth", Type::Date},
                         {"Weight", Type::Number}, {"Height", Type::Long}, {"AdditionalInfo", Type::Alpha},
                         {"Created", Type::Timestamp}},
                        {person("10", "1", "Eva", "Lund", "Sweden", 70500.9),
                         person("11", "1", "Åke", "Ny", "Atlantis", 80000),
                         person("12", "2", "Ola", "Vik", "Sweden", 65000)});
}

}  // namespace old_db
