#pragma once
#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "data/IxoPerson.h"

// One row of the Groups table with its persons. Members is a list so that a
// person keeps its address for as long as it stays in the group.
class CIxoGroup {
public:
    CIxoGroup() = default;
    // Copies the fields and the members (whose Group still names the source);
    // the iteration position is not copied.
    CIxoGroup(const CIxoGroup& other);
    CIxoGroup& operator=(const CIxoGroup& other);
    // The group's own fields alone, to find or store the group itself: a copy
    // of a large group's members would only be thrown away.
    CIxoGroup WithoutMembers() const;

    int32_t ID = 0;
    std::string Name;
    std::string ContactLastName;
    std::string ContactFirstName;
    std::string ContactPhone;
    std::string ContactEmail;
    std::string AdditionalInfo;
    double Created = 0;
    std::string OldID;  // ID in the old Paradox database; never stored
    std::list<CIxoPerson> Members;

    bool SetID(int v) { ID = v; return true; }
    bool SetName(std::string v) { Name = std::move(v); return true; }
    bool SetContactLastName(std::string v) { ContactLastName = std::move(v); return true; }
    bool SetContactFirstName(std::string v) { ContactFirstName = std::move(v); return true; }
    bool SetContactPhone(std::string v) { ContactPhone = std::move(v); return true; }
    bool SetContactEmail(std::string v) { ContactEmail = std::move(v); return true; }
    bool SetAdditionalInfo(std::string v) { AdditionalInfo = std::move(v); return true; }
    bool SetCreated(double v) { Created = v; return true; }
    bool SetOldID(std::string v) { OldID = std::move(v); return true; }

    // Appends a copy; hand out the returned address, never the argument's.
    CIxoPerson* AddPerson(const CIxoPerson& person);
    // Removes every member with the person's ID; the argument may be a member.
    bool RemovePerson(const CIxoPerson& person);

    // Relinks the member element `person` itself into `target`'s members,
    // before `before` (a member of `target`) or last, and sets its Group. The
    // person keeps its address, so everything pointing at it stays valid.
    // False, changing nothing, when `person` is not an element of this group.
    bool MoveMember(CIxoPerson* person, CIxoGroup& target, const CIxoPerson* before = nullptr);

    // One iteration at a time per group: FirstPerson, then NextPerson until null.
    CIxoPerson* FirstPerson();
    CIxoPerson* NextPerson();

    bool IsRecycleBin() const;

private:
    void CopyFields(const CIxoGroup& other);

    std::optional<std::list<CIxoPerson>::iterator> cursor_;
};
