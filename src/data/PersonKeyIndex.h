#pragma once
// Loaded persons by what makes two rows one person when another file's
// persons are added: the group, the trimmed names, the sex and the birth day.
// A run that checks every person of another file builds it once instead of
// walking the person's group for each of them.
#include <string>
#include <unordered_map>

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

    static std::string KeyOf(int groupId, const CIxoPerson& person);

private:
    std::unordered_map<std::string, CIxoPerson*> members_;
};
