#pragma once
#include <set>
#include <string>

#include "data/BaseIxoDataManager.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"

// The base data manager with the derived part reduced to what its tests need:
// the tests of the persons listed in `refusing` may not be deleted.
class FakeDataManager : public CBaseIxoDataManager {
public:
    using CBaseIxoDataManager::CBaseIxoDataManager;

    bool DeleteTestsOfPerson(CIxoPerson* person) override {
        deletedTestsOf.push_back(person->ID);
        return refusing.count(person->ID) == 0;
    }
    int ImportTests(OldTableReader&, const std::string&, std::list<CIxoGroup>&, const ImportHooks&, int,
                    const ImportCandidates&) override {
        return 0;
    }
    bool Init() override {
        ++initCalls;
        return true;
    }
    int CountAllTests() override { return 0; }

    std::set<int> refusing;
    std::vector<int> deletedTestsOf;
    int initCalls = 0;
};
