#pragma once
// Loaded persons by what makes two rows one person when another file's
// persons are added: the group, the trimmed names, the sex and the birth day.
// A run that checks every person of another file builds it once instead of
// walking the person's group for each of them.
#include <cstddef>
#include <string>

#include "data/EqualRecordsByKey.h"

class CIxoGroup;
class CIxoPerson;

class PersonKeyIndex {
public:
    // Of members with one key, the first added stands for all, as a walk
    // through the group in list order finds it.
    void AddMembersOf(CIxoGroup& group);
    void Add(int groupId, CIxoPerson& member);
    // The member equal to `person` in the group with `groupId`, or null.
    CIxoPerson* Find(int groupId, const CIxoPerson& person) const;
    // The member equal to `person` in the group with `groupId` that has `rank`
    // equal members of lower ID before it, or null: equal persons of two files
    // matched one to one.
    CIxoPerson* Find(int groupId, const CIxoPerson& person, size_t rank) const;
    // How many members equal to `person` in the group with `groupId` have a
    // lower ID than the person: its rank, when it is one of them.
    size_t RankOf(int groupId, const CIxoPerson& person) const;

    static std::string KeyOf(int groupId, const CIxoPerson& person);

private:
    EqualRecordsByKey<CIxoPerson> members_;
};
