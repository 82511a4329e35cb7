/*
 * Holds the stored records in lists and answers which of them an old record equals. TakeGroups
 * comes before the matching, and each match call moves its key's counter on, so a repeated
 * question gets the next equal record.
 */
#include "data/ImportCandidates.h"

#include <algorithm>

void ImportCandidates::TakeGroups(std::list<CIxoGroup> groups) {
    // The list is filled before the indexes, which refer to its elements.
    groups_ = std::move(groups);
    groupKeys_ = GroupKeyIndex();
    persons_ = PersonKeyIndex();
    groupsAsked_.clear();
    personsAsked_.clear();
    for (CIxoGroup& group : groups_) {
        groupKeys_.Add(group);
        persons_.AddMembersOf(group);
    }
}

void ImportCandidates::TakeCustomProtocols(std::list<CIxoCustomProtocol> protocols) {
    customProtocols_ = std::move(protocols);
}

std::optional<int32_t> ImportCandidates::MatchGroup(const CIxoGroup& group) {
    // The counter rises even without a match: with two equal groups stored, three calls ask for
    // ranks 0, 1 and 2, and the third gets nullopt.
    const CIxoGroup* stored = groupKeys_.Find(group, groupsAsked_[GroupKeyIndex::KeyOf(group)]++);
    return stored ? std::optional<int32_t>(stored->ID) : std::nullopt;
}

const CIxoPerson* ImportCandidates::MatchPerson(int groupId, const CIxoPerson& person) {
    return persons_.Find(groupId, person, personsAsked_[PersonKeyIndex::KeyOf(groupId, person)]++);
}

const CIxoCustomProtocol* ImportCandidates::EqualCustomProtocol(const CIxoCustomProtocol& protocol) const {
    const auto equal =
        std::find_if(customProtocols_.begin(), customProtocols_.end(), [&](const auto& stored) {
            return stored.Name == protocol.Name && stored.Creator == protocol.Creator &&
                   stored.AdditionalInfo == protocol.AdditionalInfo && stored.Mode == protocol.Mode &&
                   stored.Steps == protocol.Steps;
        });
    return equal == customProtocols_.end() ? nullptr : &*equal;
}
