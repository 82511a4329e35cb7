#pragma once
// A small old Paradox database written with pxlib: groups, persons and Åstrand tests.
#include <string>
#include <utility>

#include "support/OldTestRows.h"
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
// With `olaWeight`, the weights are texts and Ola's is that one: a row the import cannot read when
// it is no number.
inline void WritePersons(const std::string& folder, const std::string& fileName = "persons",
                         const std::string& olaWeight = "") {
    using paradox::Type;
    auto person = [&](const char* id, const char* group, const char* first, const char* last,
                      const char* country, double weight) -> std::vector<paradox::Cell> {
        paradox::Cell weightCell = paradox::Number{weight};
        if (!olaWeight.empty())
            weightCell = std::string(id) == "12" ? olaWeight : std::to_string(static_cast<int>(weight));
        return {std::string(id), std::string(group), std::string(first), std::string(last), std::string("Main St 1"),
                std::string("123"), std::string("Town"), std::string(country), std::string("999"),
                std::string("x@example.org"), std::string("F"), paradox::Date{1970, 6, 15}, weightCell,
                int32_t{168}, std::string("note"), paradox::Timestamp{2003, 3, 14, 10, 25, 0}};
    };
    paradox::WriteTable(folder, fileName,
                        {{"ID", Type::Alpha, 10}, {"GroupID", Type::Alpha, 10}, {"FirstName", Type::Alpha},
                         {"LastName", Type::Alpha}, {"StreetAddress", Type::Alpha}, {"PostCode", Type::Alpha},
                         {"Town", Type::Alpha}, {"Country", Type::Alpha}, {"Phone", Type::Alpha},
                         {"Email", Type::Alpha}, {"Sex", Type::Alpha, 1}, {"DateOfBirth", Type::Date},
                         {"Weight", olaWeight.empty() ? Type::Number : Type::Alpha}, {"Height", Type::Long},
                         {"AdditionalInfo", Type::Alpha},
                         {"Created", Type::Timestamp}},
                        {person("10", "1", "Eva", "Lund", "Sweden", 70500.9),
                         person("11", "1", "Åke", "Ny", "Atlantis", 80000),
                         person("12", "2", "Ola", "Vik", "Sweden", 65000)});
}

inline std::string Bytes(const OldBlob& blob) { return std::string(blob.begin(), blob.end()); }

// "AstraR30": a test of Eva ("10") recorded on 14 March 2003 10:25:00, and one of Ola ("12"); samples
// of seconds 5 to 0 and more bytes, Borg flag 1, and, unless left out, WorkloadInfo.
inline void WriteAstrand(const std::string& folder, bool withWorkloadInfo = true) {
    using namespace old_rows;
    using paradox::Type;
    std::vector<paradox::Field> fields{
        {"ID", Type::Alpha, 10},         {"Created", Type::Timestamp}, {"Supervisor", Type::Alpha},
        {"AdditionalInfo", Type::Alpha}, {"PersonWeight", Type::Long}, {"MaxHeartRate", Type::Long},
        {"WorkLoad", Type::Long},        {"Rate", Type::Long},         {"Misc", Type::Long},
        {"DataFile", Type::Blob},        {"BorgScale", Type::Blob}};
    auto row = [&](const char* id, int minute) -> std::vector<paradox::Cell> {
        std::vector<paradox::Cell> cells{std::string(id),
                                         paradox::Timestamp{2003, 3, 14, 10, minute, 0},
                                         std::string("Sue"),
                                         std::string(""),
                                         int32_t{72},
                                         int32_t{190},
                                         int32_t{600},
                                         int32_t{140},
                                         int32_t{1},
                                         paradox::Blob{Bytes(Samples({5, 4, 3, 2, 1, 0, 9}, 3))},
                                         paradox::Blob{Bytes(Borg(1, {13}))}};
        // Built in place: a moved temporary cell gives GCC a false "may be used uninitialized".
        if (withWorkloadInfo)
            cells.emplace_back(std::in_place_type<paradox::Blob>,
                               paradox::Blob{Bytes(Int32s({50, 50, 60, 60, 70, 70, 80}))});
        return cells;
    };
    if (withWorkloadInfo) fields.push_back({"WorkloadInfo", Type::Blob});
    paradox::WriteTable(folder, "AstraR30", fields, {row("10", 25), row("12", 30)});
}

}  // namespace old_db
