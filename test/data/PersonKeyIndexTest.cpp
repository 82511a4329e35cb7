/*
 * Checks an index that finds a group's member by group ID, names, sex and day of birth. Names are
 * compared without surrounding blanks but with their case, and the time of day is ignored. The
 * index returns pointers to the members held by the group, and a person added to the group later
 * must also be added to the index.
 */
#include "data/PersonKeyIndex.h"

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "data/IxoGroup.h"

namespace {

CIxoPerson KeyedPerson(const char* last, const char* first, const char* sex, double birth) {
    CIxoPerson p;
    p.SetLastName(last);
    p.SetFirstName(first);
    p.SetSex(sex);
    p.SetDateOfBirth(birth);
    return p;
}

// A whole day, so fractions added below stay within it until they reach 1.
const double kKeyedBirthDay = DateTime::EncodeDate(1970, 6, 15);

TEST(PersonKeyIndexTest, FindsTheMemberOfTheSameGroupByTrimmedNamesSexAndBirthDay) {
    CIxoGroup club;
    club.SetID(7);
    // Stored with a leading blank and a time of day, so both the indexed side and the searched
    // side need normalizing.
    CIxoPerson* eva = club.AddPerson(KeyedPerson(" Berg", "Eva", "F", kKeyedBirthDay + 0.25));
    CIxoPerson* ann = club.AddPerson(KeyedPerson("Ab", "Cd", "F", kKeyedBirthDay));
    PersonKeyIndex index;
    index.AddMembersOf(club);

    struct Case {
        int group;
        const char* last;
        const char* first;
        const char* sex;
        double birth;
        CIxoPerson* found;
    };
    // An offset of 0.9 is still the same day as the stored 0.25, while 1.25 is the next. The Ab
    // and Cd cases show that the names are not simply joined: "A" with "bCd" would otherwise give
    // the same key.
    const Case cases[] = {
        {7, "Berg ", "Eva\t", "F", kKeyedBirthDay + 0.9,
         eva},  // trimmed names, another time of the birth day
        {8, "Berg", "Eva", "F", kKeyedBirthDay + 0.25, nullptr},  // the same person in another group
        {7, "berg", "Eva", "F", kKeyedBirthDay + 0.25, nullptr},
        {7, "Berg", "Eva", "M", kKeyedBirthDay + 0.25, nullptr},
        {7, "Berg", "Eva", "F", kKeyedBirthDay + 1.25, nullptr},
        {7, "Ab", "Cd", "F", kKeyedBirthDay, ann},
        {7, "A", "bCd", "F", kKeyedBirthDay, nullptr},  // the same letters split apart otherwise
        {7, "AbCd", "", "F", kKeyedBirthDay, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.Find(c.group, KeyedPerson(c.last, c.first, c.sex, c.birth)), c.found)
            << c.group << " '" << c.last << "' '" << c.first << "' " << c.sex << " " << c.birth;
}

TEST(PersonKeyIndexTest, TheFirstOfEqualMembersStandsForAllAndAddedMembersAreFound) {
    CIxoGroup club;
    club.SetID(3);
    CIxoPerson* first = club.AddPerson(KeyedPerson("Lund", "Eva", "F", kKeyedBirthDay));
    // Equal to the first member once blanks and time are removed. It must not replace that member
    // in the index.
    club.AddPerson(KeyedPerson(" Lund ", "Eva", "F", kKeyedBirthDay + 0.5));
    PersonKeyIndex index;
    index.AddMembersOf(club);
    EXPECT_EQ(index.Find(3, KeyedPerson("Lund", "Eva", "F", kKeyedBirthDay)), first);

    const CIxoPerson tom = KeyedPerson("Berg", "Tom", "M", kKeyedBirthDay);
    EXPECT_EQ(index.Find(3, tom), nullptr);
    // The index does not follow the group by itself, so the new member is passed to it in a second
    // step, using the group's own object rather than tom.
    CIxoPerson* added = club.AddPerson(tom);
    index.Add(3, *added);
    EXPECT_EQ(index.Find(3, tom), added);
}

}  // namespace
