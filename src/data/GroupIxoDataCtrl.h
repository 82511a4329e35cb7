#pragma once
#include <list>

#include "data/IxoDataCtrl.h"
#include "data/IxoGroup.h"

class OldTableReader;

// The table of groups. A file always has a recycle bin: a group whose two
// contact names are "[RecycleBin]".
class CGroupIxoDataCtrl : public CaIxoDataCtrl<CIxoGroup> {
public:
    explicit CGroupIxoDataCtrl(CaIxoDatabase* db);

    // Stores the group under the next free ID, created now; on success the
    // record takes that ID and time.
    bool Insert(CIxoGroup& group) override;
    bool Delete(CIxoGroup& group) override;
    // Writes every column but ID, Created included.
    bool Update(CIxoGroup& group) override;

    // Appends every stored group, ordered by Name. When none of them is a
    // recycle bin, one is stored and appended last.
    bool LoadGroups(std::list<CIxoGroup>& groups);
    // The same without storing a bin: the file's groups as they are. False
    // when they could not all be read (shown).
    bool ReadGroups(std::list<CIxoGroup>& groups);
    // Whether the file holds its recycle bin; false also when the groups
    // cannot be read. Silent: it only asks whether loading will store one.
    static bool HasRecycleBin(CaIxoDatabase& db);
    // Appends the file's recycle bin, for groups loaded while none could be
    // stored: its row, or when the file holds none, one stored now as
    // LoadGroups stores it. False, appending nothing, when it could be neither
    // read nor stored (shown).
    bool AppendRecycleBin(std::list<CIxoGroup>& groups);
    // Appends the groups of the old table "GROUPS" in `folder`, each with its
    // old ID; false when the table cannot be read.
    static bool ImportOldGroups(OldTableReader& reader, const std::string& folder, std::list<CIxoGroup>& groups);

private:
    bool StoreNewRecycleBin(std::list<CIxoGroup>& groups);
};
