#include "data/ImportCandidates.h"

#include <algorithm>
#include <string_view>

namespace {

// Each text carries its length, so no text can run into the next.
std::string CandidateGroupKey(const CIxoGroup& group) {
    std::string key;
    for (std::string_view part : {group.Name, group.ContactLastName, group.ContactFirstName,
                                  group.ContactPhone, group.ContactEmail, group.AdditionalInfo}) {
        key += std::to_string(part.size());
        key += ':';
        key += part;
        key += ' ';
    }
    return key;
}

}  // namespace

void ImportCandidates::TakeGroups(std::list<CIxoGroup> groups) {
    groups_ = std::move(groups);
    groupIds_.clear();
    persons_ = PersonKeyIndex();
    for (CIxoGroup& group : groups_) {
        groupIds_.try_emplace(CandidateGroupKey(group), group.ID);
        persons_.AddMembersOf(group);
    }
}

void ImportCandidates::TakeCustomProtocols(std::list<CIxoCustomProtocol> protocols) {
    customProtocols_ = std::move(protocols);
}

std::optional<int32_t> ImportCandidates::EqualGroupId(const CIxoGroup& group) const {
    const auto it = groupIds_.find(CandidateGroupKey(group));
    return it == groupIds_.end() ? std::nullopt : std::optional<int32_t>(it->second);
}

const CIxoPerson* ImportCandidates::EqualPerson(int groupId, const CIxoPerson& person) const {
    return persons_.Find(groupId, person);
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
