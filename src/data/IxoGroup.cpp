/*
 * Keeps a group's contact fields and its list of persons, with one built-in cursor for walking
 * them. FirstPerson starts the walk and NextPerson continues it; removing or moving a member
 * adjusts that cursor, so a loop may do either while it runs.
 */
#include "data/IxoGroup.h"

namespace {
const char kRecycleBin[] = "[RecycleBin]";
}

// The cursor is not taken over: it would point into the other group's list.
CIxoGroup::CIxoGroup(const CIxoGroup& other) : Members(other.Members) { CopyFields(other); }

CIxoGroup& CIxoGroup::operator=(const CIxoGroup& other) {
    if (this != &other) {
        CopyFields(other);
        Members = other.Members;
        cursor_.reset();
    }
    return *this;
}

CIxoGroup CIxoGroup::WithoutMembers() const {
    CIxoGroup fields;
    fields.CopyFields(*this);
    return fields;
}

void CIxoGroup::CopyFields(const CIxoGroup& other) {
    ID = other.ID;
    Name = other.Name;
    ContactLastName = other.ContactLastName;
    ContactFirstName = other.ContactFirstName;
    ContactPhone = other.ContactPhone;
    ContactEmail = other.ContactEmail;
    AdditionalInfo = other.AdditionalInfo;
    Created = other.Created;
    OldID = other.OldID;
}

CIxoPerson* CIxoGroup::AddPerson(const CIxoPerson& person) {
    Members.push_back(person);
    return &Members.back();
}

// Removes every member with this ID and returns true even when none matched. With IDs 3, 5, 5, 7
// and the cursor at the first 5, it ends at 7.
bool CIxoGroup::RemovePerson(const CIxoPerson& person) {
    const int32_t id = person.ID;  // the argument may be destroyed by the walk
    for (auto it = Members.begin(); it != Members.end();) {
        if (it->ID != id) {
            ++it;
            continue;
        }
        const bool atCursor = cursor_ && *cursor_ == it;
        it = Members.erase(it);
        if (atCursor) cursor_ = it;  // keep a running iteration valid
    }
    return true;
}

bool CIxoGroup::MoveMember(CIxoPerson* person, CIxoGroup& target, const CIxoPerson* before) {
    auto element = Members.begin();
    while (element != Members.end() && &*element != person) ++element;
    if (element == Members.end()) return false;
    auto position = target.Members.begin();
    while (before && position != target.Members.end() && &*position != before) ++position;
    if (!before) position = target.Members.end();
    if (cursor_ && *cursor_ == element) ++*cursor_;  // keep a running iteration valid
    // Relinks the node without copying, so pointers to the person stay valid.
    target.Members.splice(position, Members, element);
    person->Group = &target;
    return true;
}

CIxoPerson* CIxoGroup::FirstPerson() {
    if (Members.empty()) return nullptr;
    cursor_ = Members.begin();
    return NextPerson();
}

CIxoPerson* CIxoGroup::NextPerson() {
    if (!cursor_ || *cursor_ == Members.end()) return nullptr;
    // Steps on before returning, so the caller may remove the person it just got.
    return &*(*cursor_)++;
}

bool CIxoGroup::IsRecycleBin() const {
    return ContactFirstName == kRecycleBin && ContactLastName == kRecycleBin;
}
