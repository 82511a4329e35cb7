#pragma once
// What the file held when an old-database import took its write lock: the
// only rows an old group, person or custom protocol is found equal to. The
// manager's loaded records may be older than another program's import of the
// same old set, and the import's own rows are none of them, so two equal
// groups or persons of one old set are both stored.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/IxoGroup.h"
#include "data/IxoProtocols.h"
#include "data/PersonKeyIndex.h"

class ImportCandidates {
public:
    ImportCandidates() = default;
    // The indexes point into the lists.
    ImportCandidates(const ImportCandidates&) = delete;
    ImportCandidates& operator=(const ImportCandidates&) = delete;

    // The file's groups with their members, in the order a load gives them:
    // of equal ones the first stands for all, as a walk of the loaded ones finds it.
    void TakeGroups(std::list<CIxoGroup> groups);
    void TakeCustomProtocols(std::list<CIxoCustomProtocol> protocols);

    // The ID of the group with every text of `group` but Created, exactly
    // (CBaseIxoDataManager::FindEqualGroup's rule); nullopt when there is none.
    std::optional<int32_t> EqualGroupId(const CIxoGroup& group) const;
    // The member of the group with `groupId` equal to `person` (PersonKeyIndex's rule), or null.
    const CIxoPerson* EqualPerson(int groupId, const CIxoPerson& person) const;
    // The protocol with the same Name, Creator, Mode, steps and information
    // text, or null. The text counts: two protocols differing only there are
    // two protocols, and merging them would lose one text.
    const CIxoCustomProtocol* EqualCustomProtocol(const CIxoCustomProtocol& protocol) const;

private:
    std::list<CIxoGroup> groups_;
    std::unordered_map<std::string, int32_t> groupIds_;
    PersonKeyIndex persons_;
    std::list<CIxoCustomProtocol> customProtocols_;
};
