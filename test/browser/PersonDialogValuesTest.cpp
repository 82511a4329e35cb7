/*
 * Checks the round trip between a stored person record and the values a dialog edits.
 * ValuesOfPerson turns a record into shown values, a test may edit a copy, and StorePersonValues
 * takes both versions to decide what to write back. Height and weight are stored in centimetres
 * and grams whatever the layout, so rounding for display must not leak into the record.
 * CheckPersonOk is tested apart from this, on values built by hand with a fixed current time.
 */
#include "browser/PersonDialogValues.h"

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "data/IxoPerson.h"

namespace {

const std::vector<std::string> kCountries = {"Finland", "Norway", "Sweden"};

// Holds one row of the table: the record before, what the dialog shows, the edits and the record
// after. Metric rows expect 0 inches.
struct UnitCase {
    bool si;
    int heightCm;
    int weightGrams;
    // shown
    int height;
    int inches;
    int weight;
    // changed to (-1: untouched)
    int newHeight;
    int newInches;
    int newWeight;
    // stored
    int storedCm;
    int storedGrams;
};

TEST(PersonDialogValues, UnitsAreShownAndOnlyChangedValuesAreWrittenBack) {
    // For 182 cm, 71.65 inches is 5 ft 11.65, which rounds to 12 inches and so shows as 6 ft 0.
    // Back again, 6 ft 1 is 73 inches or 185.42 cm, stored as 185. Pounds are stored as whole
    // kilograms: 150 lb is 68.04 kg, giving 68000 g.
    const UnitCase cases[] = {
        // U.S. layout: shown values, unchanged values stay as stored
        {false, 175, 70000, 5, 9, 154, -1, -1, -1, 175, 70000},
        {false, 182, 70000, 6, 0, 154, -1, -1, -1, 182, 70000},  // inches round to 12 and carry
        {false, 200, 70500, 6, 7, 155, -1, -1, -1, 200, 70500},
        // changed values take the conversion formulas
        {false, 182, 70000, 6, 0, 154, 6, 1, -1, 185, 70000},
        {false, 175, 70000, 5, 9, 154, -1, -1, 150, 175, 68000},
        {false, 175, 70000, 5, 9, 154, -1, -1, 125, 175, 57000},
        {false, 175, 70000, 5, 9, 154, -1, 10, -1, 178, 70000},  // only the inches changed
        // metric layout
        {true, 182, 70500, 182, 0, 70, -1, -1, -1, 182, 70500},
        {true, 182, 70500, 182, 0, 70, -1, -1, 71, 182, 71000},
        {true, 182, 70500, 182, 0, 70, 183, -1, -1, 183, 70500},
        // what the ranges cannot show is clamped
        {true, 300, 1200000, 250, 0, 999, -1, -1, -1, 300, 1200000},
        {true, 0, 400, 1, 0, 1, -1, -1, -1, 0, 400},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.si ? "metric " : "U.S. ") << c.heightCm << " cm " << c.weightGrams
                                        << " g");
        CIxoPerson person;
        person.FirstName = "Anna";
        person.LastName = "Berg";
        person.Height = c.heightCm;
        person.Weight = c.weightGrams;
        const PersonDialogValues shown = ValuesOfPerson(person, c.si, kCountries);
        EXPECT_EQ(shown.height, c.height);
        EXPECT_EQ(shown.inches, c.inches);
        EXPECT_EQ(shown.weight, c.weight);

        // Starting from a copy keeps untouched fields equal to the shown ones. The phone is
        // changed in each case, which proves that the store ran even where height and weight must
        // stay.
        PersonDialogValues edited = shown;
        edited.phone = "555 0100";
        if (c.newHeight >= 0) edited.height = c.newHeight;
        if (c.newInches >= 0) edited.inches = c.newInches;
        if (c.newWeight >= 0) edited.weight = c.newWeight;
        // Converting unchanged values would shift the record: 182 cm shows as 6 ft 0, which is
        // 182.88 cm and would come back as 183.
        StorePersonValues(shown, edited, c.si, kCountries, person);
        EXPECT_EQ(person.Height, c.storedCm);
        EXPECT_EQ(person.Weight, c.storedGrams);
        EXPECT_EQ(person.Phone, "555 0100");
    }
}

TEST(PersonDialogValues, ANewPersonShowsTheDefaultsAsAMaleFromThePreferredCountry) {
    CIxoPerson person;
    // Values unlike the defaults, so the checks below prove that SetNewPersonDefaults overwrites
    // them.
    person.Height = 160;
    person.Weight = 50000;
    SetNewPersonDefaults(person, "Norway");
    const PersonDialogValues shown = ValuesOfPerson(person, true, kCountries);
    EXPECT_EQ(shown.height, 175);
    EXPECT_EQ(shown.weight, 70);
    EXPECT_EQ(shown.dateOfBirth, DateTime::EncodeDate(1970, 1, 1));
    EXPECT_EQ(shown.sex, SexChoice::Male);
    EXPECT_EQ(shown.countryIndex, 1);
    EXPECT_TRUE(person.Sex.empty());

    // Sex is still empty in the record although the dialog shows Male. Storing identical shown and
    // edited values must write it all the same, so the rule of skipping unchanged values does not
    // extend to sex.
    StorePersonValues(shown, shown, true, kCountries, person);
    EXPECT_EQ(person.Sex, "M");
    EXPECT_EQ(person.Country, "Norway");
    EXPECT_EQ(person.Height, 175);
    EXPECT_EQ(person.Weight, 70000);
}

TEST(PersonDialogValues, ACountryNotInTheListSelectsNothingAndIsStoredEmpty) {
    CIxoPerson person;
    person.Country = "Atlantis";
    person.Sex = "F";
    const PersonDialogValues shown = ValuesOfPerson(person, true, kCountries);
    EXPECT_EQ(shown.countryIndex, -1);
    EXPECT_EQ(shown.sex, SexChoice::Female);
    // Nothing was edited, yet index -1 replaces "Atlantis" with an empty country.
    StorePersonValues(shown, shown, true, kCountries, person);
    EXPECT_EQ(person.Country, "");
    EXPECT_EQ(person.Sex, "F");
}

TEST(PersonDialogValues, OkNeedsBothNamesThenASex) {
    const double today = DateTime::EncodeDate(2024, 5, 10) + 0.75;
    PersonDialogValues v;
    v.dateOfBirth = DateTime::EncodeDate(1970, 1, 1);
    v.firstName = " ";
    v.lastName = "Berg";
    EXPECT_EQ(CheckPersonOk(v, today), PersonOkRefusal::None);  // a blank is a name
    v.lastName.clear();
    EXPECT_EQ(CheckPersonOk(v, today), PersonOkRefusal::EnterBothNames);
    v.lastName = "Berg";
    v.firstName.clear();
    // Both a name and the sex are now lacking; the name refusal must win.
    v.sex = SexChoice::None;
    EXPECT_EQ(CheckPersonOk(v, today), PersonOkRefusal::EnterBothNames);
    v.firstName = "Anna";
    EXPECT_EQ(CheckPersonOk(v, today), PersonOkRefusal::ChooseGender);
}

TEST(PersonDialogValues, OkRefusesBirthDatesAfterTodayAndBefore1900) {
    const double today = DateTime::EncodeDate(2024, 5, 10) + 0.75;  // evening
    // The current time is 18:00 on 10 May, so midnight of 11 May is later and refused, while
    // midnight of 10 May passes. The first accepted day is 1 January 1900.
    const std::pair<double, PersonOkRefusal> cases[] = {
        {DateTime::EncodeDate(2030, 1, 1), PersonOkRefusal::BirthDateInFuture},
        {DateTime::EncodeDate(2024, 5, 11), PersonOkRefusal::BirthDateInFuture},
        {DateTime::EncodeDate(2024, 5, 10), PersonOkRefusal::None},  // born today
        {DateTime::EncodeDate(1900, 1, 1), PersonOkRefusal::None},
        {DateTime::EncodeDate(1899, 12, 31), PersonOkRefusal::BirthDateBefore1900},
        {0, PersonOkRefusal::BirthDateBefore1900},  // a date never entered
        {DateTime::EncodeDate(1, 1, 1), PersonOkRefusal::BirthDateBefore1900},
    };
    for (const auto& [date, refusal] : cases) {
        PersonDialogValues v;
        v.firstName = "Anna";
        v.lastName = "Berg";
        v.dateOfBirth = date;
        EXPECT_EQ(CheckPersonOk(v, today), refusal) << date;
    }
}

}  // namespace
