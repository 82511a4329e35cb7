/*
 * Files groups under one string built from their six texts, so that equal groups share a key and
 * are told apart by rank.
 */
#include "data/GroupKeyIndex.h"

#include <string_view>

#include "data/IxoGroup.h"

void GroupKeyIndex::Add(CIxoGroup& group) { groups_.Add(KeyOf(group), group); }

CIxoGroup* GroupKeyIndex::Find(const CIxoGroup& group, size_t rank) const {
    return groups_.Ranked(KeyOf(group), rank);
}

size_t GroupKeyIndex::RankOf(const CIxoGroup& group) const { return groups_.RankOf(KeyOf(group), group.ID); }

std::string GroupKeyIndex::KeyOf(const CIxoGroup& group) {
    std::string key;
    for (std::string_view part : {group.Name, group.ContactLastName, group.ContactFirstName,
                                  group.ContactPhone, group.ContactEmail, group.AdditionalInfo}) {
        // Texts "ab" and "c" give "2:ab 1:c ", whereas "a" and "bc" give "1:a 2:bc ".
        key += std::to_string(part.size());
        key += ':';
        key += part;
        key += ' ';
    }
    return key;
}
