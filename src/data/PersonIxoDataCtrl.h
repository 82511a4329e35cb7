#pragma once
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "data/IxoDataCtrl.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"

class OldTableReader;

// The table of persons. A row names its group by GroupID.
class CPersonIxoDataCtrl : public CaIxoDataCtrl<CIxoPerson> {
public:
    explicit CPersonIxoDataCtrl(CaIxoDatabase* db);

    // Stores the person under the next free ID, created now; on success the
    // record takes that ID and time.
    bool Insert(CIxoPerson& person) override;
    bool Delete(CIxoPerson& person) override;
    // Writes every column but ID and Created; GroupID from the person's group.
    bool Update(CIxoPerson& person) override;
    // Whether the person's own row is in the file: the row of its ID, created
    // when the person was (another program may have deleted the person since
    // the load, and added another under the freed ID); nullopt when the
    // question failed (shown).
    std::optional<bool> IsStored(const CIxoPerson& person);

    // Appends the group's persons, ordered by LastName, as members of `group`.
    bool LoadPersonsOfGroup(CIxoGroup& group);
    // The same for every group of the list, in one statement. Persons of a
    // group not listed stay unread, as the per-group reads leave them.
    bool LoadPersonsOfGroups(std::list<CIxoGroup>& groups);
    // Appends the rows of the old table "PERSONS" in `folder` whose GroupID
    // is the group's old ID, as members with their old IDs; false when the
    // table cannot be read.
    static bool ImportOldPersons(OldTableReader& reader, const std::string& folder, CIxoGroup& group);
    // Appends at most `count` persons, newest first, as new objects; each
    // refers to the first of `groups` with its GroupID, or to no group.
    void LoadRecentPersons(int count, std::list<CIxoGroup>& groups, std::vector<std::unique_ptr<CIxoPerson>>& persons);

private:
    // Asked before every stored test.
    KeptQuery stored_;
};
