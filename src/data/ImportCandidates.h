#pragma once
// What the file held when an old-database import took its write lock: the
// only rows an old group, person or custom protocol is found equal to. The
// manager's loaded records may be older than another program's import of the
// same old set, and the import's own rows are none of them, so two equal
// groups or persons of one old set are both stored. Equal groups and persons
// are matched one to one, in order: the set imported again finds each of its
// records once.
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/GroupKeyIndex.h"
#include "data/IxoGroup.h"
#include "data/IxoProtocols.h"
#include "data/PersonKeyIndex.h"

class ImportCandidates {
public:
    ImportCandidates() = default;
    // The indexes point into the lists.
    ImportCandidates(const ImportCandidates&) = delete;
    ImportCandidates& operator=(const ImportCandidates&) = delete;

    // The file's groups with their members.
    void TakeGroups(std::list<CIxoGroup> groups);
    void TakeCustomProtocols(std::list<CIxoCustomProtocol> protocols);

    // Asked for the old groups in the order they are read: the ID of the k-th
    // stored group (in ID order) with every text of `group` but Created
    // (GroupKeyIndex's rule), where `group` is the k-th old group with those
    // texts; nullopt when there is none, and the old group is new.
    std::optional<int32_t> MatchGroup(const CIxoGroup& group);
    // Asked for the old members of a group in the order they are read, in the
    // same way: the k-th stored member equal to `person` (PersonKeyIndex's
    // rule) of the group with `groupId`, or null.
    const CIxoPerson* MatchPerson(int groupId, const CIxoPerson& person);
    // The protocol with the same Name, Creator, Mode, steps and information
    // text, or null. The text counts: two protocols differing only there are
    // two protocols, and merging them would lose one text.
    const CIxoCustomProtocol* EqualCustomProtocol(const CIxoCustomProtocol& protocol) const;

private:
    std::list<CIxoGroup> groups_;
    GroupKeyIndex groupKeys_;
    PersonKeyIndex persons_;
    // How many old groups and persons of each key were matched so far.
    std::unordered_map<std::string, size_t> groupsAsked_;
    std::unordered_map<std::string, size_t> personsAsked_;
    std::list<CIxoCustomProtocol> customProtocols_;
};
