#pragma once
// Reads the stored tests of a person, or of many persons with one statement,
// into a test cache: what the test tables' controls share.
#include <list>
#include <unordered_map>
#include <vector>

#include "data/CtrlStatement.h"
#include "data/IxoPerson.h"
#include "data/JsonIdArray.h"
#include "data/TestCache.h"

// `ofPerson` answers the rows of the person ID bound; `ofPersons` those of
// every ID of the JSON array bound, by PersonID. Both have the PersonID in
// their second column. Each person's rows go into cache[ID] in the
// statement's order, a record made for the person and filled by `readRow`;
// a person without rows gets no entry. False when the reading failed
// (shown), the cache left as it was.
template <class R, class ReadRow>
bool ReadTestsOfPersons(KeptQuery& ofPerson, KeptQuery& ofPersons, const std::vector<CIxoPerson*>& persons,
                        TestCache<R>& cache, ReadRow&& readRow) {
    if (persons.size() == 1) {
        CIxoPerson* person = persons.front();
        if (!person) return false;
        std::list<R> tests;
        const auto read = [&](const SqliteStatement& row) { readRow(row, tests.emplace_back(person)); };
        if (!ofPerson.ReadRows(read, person->ID)) return false;
        if (!tests.empty()) cache[person->ID] = std::move(tests);
        return true;
    }
    std::unordered_map<int, CIxoPerson*> byId;
    std::vector<int> ids;
    for (CIxoPerson* person : persons)
        if (person && byId.emplace(person->ID, person).second) ids.push_back(person->ID);
    if (ids.empty()) return true;
    std::unordered_map<int, std::list<R>> lists;
    // The rows come person by person: the last one's list serves until the ID changes.
    CIxoPerson* owner = nullptr;
    std::list<R>* tests = nullptr;
    const auto readOne = [&](const SqliteStatement& row) {
        const int id = row.ColumnInt(1);
        if (!owner || owner->ID != id) {
            const auto found = byId.find(id);
            if (found == byId.end()) return;
            owner = found->second;
            tests = &lists[id];
        }
        readRow(row, tests->emplace_back(owner));
    };
    if (!ofPersons.ReadRows(readOne, JsonIdArray(ids))) return false;
    for (auto& [id, list] : lists) cache[id] = std::move(list);
    return true;
}
