// Last-used objects, recent persons, the recycle bin and lookups by ID.
#include <stdexcept>

#include "data/IxoBDataManager.h"
#include "data/IxoBDataManagerTables.h"
#include "data/RecordLookup.h"

// Remembers the group after the first search. The pointer leads into groups_, so it must be reset
// whenever that list is loaded anew. A search without a result is not remembered and runs again at
// the next call.
CIxoGroup* CIxoBDataManager::GetRecycleBinGroup() {
    if (recycleBinGroup_) return recycleBinGroup_;
    for (CIxoGroup& g : groups_) {
        if (g.IsRecycleBin()) return recycleBinGroup_ = &g;
    }
    return nullptr;
}

// The returned pointers belong to recentPersons_, which is emptied at the start of the next call.
// Callers must not keep them beyond that.
std::vector<CIxoPerson*> CIxoBDataManager::GetRecentPersons(int count) {
    recentPersons_.clear();
    LoadRecentPersons(count, recentPersons_);
    std::vector<CIxoPerson*> persons;
    for (const auto& p : recentPersons_) persons.push_back(p.get());
    return persons;
}

CIxoGroup* CIxoBDataManager::FindGroupById(int id) { return FindLoadedGroup(id); }

CIxoPerson* CIxoBDataManager::FindPersonById(int id) {
    for (CIxoGroup& g : groups_) {
        if (CIxoPerson* p = FindById(g.Members, id)) return p;
    }
    return nullptr;
}

bool CIxoBDataManager::AddLastUsedTest(const CIxoBaseTest& test, TestKind kind) {
    const CaIxoDatabase::BookkeepingWrites entry(*GetDatabase());
    return lastObjectCtrl->AddTest(test, static_cast<int>(kind));
}

bool CIxoBDataManager::AddLastUsedPerson(const CIxoPerson& person) {
    // The guard has a name so that it lives until the function returns and covers the write in the
    // next line; a nameless one would end at once.
    const CaIxoDatabase::BookkeepingWrites entry(*GetDatabase());
    return lastObjectCtrl->AddPerson(person);
}

bool CIxoBDataManager::AddLastUsedComparison(std::vector<int32_t> ids, int referenceValue) {
    const CaIxoDatabase::BookkeepingWrites entry(*GetDatabase());
    return lastObjectCtrl->AddComparison(std::move(ids), referenceValue);
}

std::vector<CIxoLastObject*> CIxoBDataManager::GetLastUsedObjects(int objectType) {
    // The type is also the index into lastUsed_, so anything but 0, 1 or 2 has to stop here.
    if (objectType < 0 || objectType > 2) throw std::out_of_range("GetLastUsedObjects: Type should be in range [0, 2]");
    std::vector<CIxoLastObject>& listed = lastUsed_[static_cast<size_t>(objectType)];
    listed.clear();
    lastObjectCtrl->LoadByType(objectType, listed);
    // Pointers are taken only after loading is complete, since a growing vector moves its
    // elements. They stay good until the next call for the same type; a call for another type
    // fills another vector.
    std::vector<CIxoLastObject*> objects;
    for (CIxoLastObject& o : listed) objects.push_back(&o);
    return objects;
}

CIxoBaseTest* CIxoBDataManager::GetTestOfLastUsedObject(const CIxoLastObject& object) {
    // Data holds the test ID first and the person ID second, so {12, 5} asks for test 12 of person
    // 5. Shorter data or a number that is no test kind gives null.
    if (object.Data.size() < 2 || !IsTestKind(object.ReferenceID)) return nullptr;
    return FindTest(static_cast<TestKind>(object.ReferenceID), object.Data[1], object.Data[0]);
}

bool CIxoBDataManager::DeleteLastUsedObject(CIxoLastObject& object) {
    const CaIxoDatabase::BookkeepingWrites entry(*GetDatabase());
    return lastObjectCtrl->Delete(object);
}
