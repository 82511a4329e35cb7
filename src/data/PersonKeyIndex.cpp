/*
 * Finds persons by group, trimmed names, sex and day of birth, so that the same person is
 * recognised under another ID. Adding and the lookups build their key through KeyOf, which keeps
 * them in agreement. Persons with equal keys are told apart by a rank: RankOf gives it for a
 * person's ID, and the ranked Find takes it.
 */
#include "data/PersonKeyIndex.h"

#include "base/FormatSettings.h"
#include "base/Trim.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"

void PersonKeyIndex::AddMembersOf(CIxoGroup& group) {
    for (CIxoPerson& member : group.Members) Add(group.ID, member);
}

void PersonKeyIndex::Add(int groupId, CIxoPerson& member) { members_.Add(KeyOf(groupId, member), member); }

CIxoPerson* PersonKeyIndex::Find(int groupId, const CIxoPerson& person) const {
    return members_.First(KeyOf(groupId, person));
}

CIxoPerson* PersonKeyIndex::Find(int groupId, const CIxoPerson& person, size_t rank) const {
    return members_.Ranked(KeyOf(groupId, person), rank);
}

size_t PersonKeyIndex::RankOf(int groupId, const CIxoPerson& person) const {
    return members_.RankOf(KeyOf(groupId, person), person.ID);
}

std::string PersonKeyIndex::KeyOf(int groupId, const CIxoPerson& person) {
    // Each part carries its length, so no name can run into the next part.
    std::string key = std::to_string(groupId);
    const std::string birthDay = Format::Date(person.DateOfBirth);  // two times of one day are one day
    for (std::string_view part :
         {Trim(person.LastName, Blanks::SpaceAndControls), Trim(person.FirstName, Blanks::SpaceAndControls),
          std::string_view(person.Sex), std::string_view(birthDay)}) {
        // Group 4 with Smith, Ann and F begins "4 5:Smith 3:Ann 1:F"; an empty part still leaves "
        // 0:", so the parts keep their places.
        key += ' ';
        key += std::to_string(part.size());
        key += ':';
        key += part;
    }
    return key;
}
