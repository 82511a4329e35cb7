#pragma once
#include <cstdint>
#include <string>
#include <utility>

class CIxoGroup;

// One row of the Persons table. A person lives in its group's member list;
// everything else refers to it by the address of that element.
class CIxoPerson {
public:
    explicit CIxoPerson(CIxoGroup* group = nullptr);
    // For a row being read, whose creation time comes with it.
    CIxoPerson(CIxoGroup* group, double created) : Group(group), Created(created) {}

    CIxoGroup* Group = nullptr;  // not owned
    int32_t ID = 0;
    std::string LastName;
    std::string FirstName;
    std::string StreetAddress;
    std::string PostCode;
    std::string Town;
    std::string Country;
    std::string Phone;
    std::string EMail;
    std::string Sex;  // "M" or "F"
    double DateOfBirth = 0;
    int32_t Height = 175;   // cm
    int32_t Weight = 70000;  // grams
    std::string AdditionalInfo;
    double Created = 0;
    std::string OldID;  // ID in the old Paradox database; never stored

    bool SetGroup(CIxoGroup* v) { Group = v; return true; }
    bool SetID(int v) { ID = v; return true; }
    bool SetLastName(std::string v) { LastName = std::move(v); return true; }
    bool SetFirstName(std::string v) { FirstName = std::move(v); return true; }
    bool SetStreetAddress(std::string v) { StreetAddress = std::move(v); return true; }
    bool SetPostCode(std::string v) { PostCode = std::move(v); return true; }
    bool SetTown(std::string v) { Town = std::move(v); return true; }
    bool SetCountry(std::string v) { Country = std::move(v); return true; }
    bool SetPhone(std::string v) { Phone = std::move(v); return true; }
    bool SetEMail(std::string v) { EMail = std::move(v); return true; }
    bool SetSex(std::string v) { Sex = std::move(v); return true; }
    bool SetDateOfBirth(double v) { DateOfBirth = v; return true; }
    bool SetHeight(int v) { Height = v; return true; }
    bool SetWeight(int v) { Weight = v; return true; }
    bool SetAdditionalInfo(std::string v) { AdditionalInfo = std::move(v); return true; }
    bool SetCreated(double v) { Created = v; return true; }
    bool SetOldID(std::string v) { OldID = std::move(v); return true; }

    // Persons are the same person when their IDs are equal.
    friend bool operator==(const CIxoPerson& a, const CIxoPerson& b) { return a.ID == b.ID; }
    // Read from the same row of the file. The ID alone does not tell: IDs are
    // MAX(ID)+1, so a person added after the newest was removed for good takes
    // that one's ID; the row's creation time tells the two apart.
    bool SameRowAs(const CIxoPerson& other) const { return ID == other.ID && Created == other.Created; }
};
