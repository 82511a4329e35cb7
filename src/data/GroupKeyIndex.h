#pragma once
// Groups by what makes two rows one group when another file's groups are
// added: every text but Created, exactly (CBaseIxoDataManager::FindEqualGroup's
// rule), each text with its length so that no text can run into the next.
// Equal groups of two files are matched one to one through the ranks.
#include <cstddef>
#include <string>

#include "data/EqualRecordsByKey.h"

class CIxoGroup;

class GroupKeyIndex {
public:
    void Add(CIxoGroup& group);
    // The group equal to `group` that has `rank` equal groups of lower ID
    // before it, or null.
    CIxoGroup* Find(const CIxoGroup& group, size_t rank) const;
    // How many groups equal to `group` have a lower ID than it: its rank, when
    // it is one of them.
    size_t RankOf(const CIxoGroup& group) const;

    static std::string KeyOf(const CIxoGroup& group);

private:
    EqualRecordsByKey<CIxoGroup> groups_;
};
