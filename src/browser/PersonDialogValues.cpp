/*
 * Converts a person to the values of the dialog's controls and back. The record keeps centimetres
 * and grams; ValuesOfPerson turns them into the chosen units, and StorePersonValues turns back
 * those the user changed. For that, the caller keeps the values first shown and passes the same
 * unit setting and country list to both calls. CheckPersonOk judges the edited values alone and
 * writes nothing, so it can run before the store.
 */
#include "browser/PersonDialogValues.h"

#include <algorithm>
#include <cmath>

#include "base/IxoConversions.h"
#include "base/DateTime.h"
#include "data/IxoPerson.h"

namespace {

constexpr int kGramsPerPound = 454;

// A stored height of 300 cm is shown as 250, the top of the range.
int Clamp(int value, SpinRange range) { return std::clamp(value, range.minimum, range.maximum); }

// Grams rounded to the nearest half kilogram, in whole numbers so that no
// pound count lands a hair below its half kilogram.
int PoundsToGrams(int pounds) { return (pounds * kGramsPerPound + 250) * 2 / 1000 * 500; }

}  // namespace

void SetNewPersonDefaults(CIxoPerson& person, const std::string& preferredCountryText) {
    person.Height = 175;
    person.Weight = 70000;
    person.DateOfBirth = DateTime::EncodeDate(1970, 1, 1);
    person.Country = preferredCountryText;
}

PersonDialogValues ValuesOfPerson(const CIxoPerson& person, bool siUnits, const std::vector<std::string>& countries) {
    PersonDialogValues v;
    v.firstName = person.FirstName;
    v.lastName = person.LastName;
    v.streetAddress = person.StreetAddress;
    v.town = person.Town;
    v.postCode = person.PostCode;
    v.phone = person.Phone;
    v.email = person.EMail;
    v.additionalInfo = person.AdditionalInfo;
    v.sex = person.Sex == "F" ? SexChoice::Female : SexChoice::Male;
    // The detour through an integer cuts off a time of day, leaving whole days.
    v.dateOfBirth = static_cast<double>(static_cast<long long>(person.DateOfBirth));
    const auto country = std::find(countries.begin(), countries.end(), person.Country);
    // A country text that is not in the list, compared exactly, shows as no selection.
    v.countryIndex = country == countries.end() ? -1 : static_cast<int>(country - countries.begin());
    if (siUnits) {
        v.height = Clamp(person.Height, kHeightRange);
        // Whole kilograms: 70500 g shows as 70, and the half kilogram survives as long as the
        // control is not changed.
        v.weight = Clamp(person.Weight / 1000, kWeightRange);
    } else {
        int feet = 0;
        int inches = 0;
        CIxoConversions::CmToFeetInches(person.Height, feet, inches);
        v.height = Clamp(feet, kHeightRange);
        v.inches = Clamp(inches, kInchRange);
        // Division cuts off: 70000 g / 454 shows as 154 pounds.
        v.weight = Clamp(person.Weight / kGramsPerPound, kWeightRange);
    }
    return v;
}

void StorePersonValues(const PersonDialogValues& shown, const PersonDialogValues& edited, bool siUnits,
                       const std::vector<std::string>& countries, CIxoPerson& person) {
    person.FirstName = edited.firstName;
    person.LastName = edited.lastName;
    person.AdditionalInfo = edited.additionalInfo;
    person.StreetAddress = edited.streetAddress;
    person.Town = edited.town;
    person.PostCode = edited.postCode;
    person.Phone = edited.phone;
    person.EMail = edited.email;
    person.Sex = edited.sex == SexChoice::Female ? "F" : "M";
    person.DateOfBirth = edited.dateOfBirth;
    // Guards the lookup below; without a valid index the country is stored as empty text.
    const bool listed = edited.countryIndex >= 0 && edited.countryIndex < static_cast<int>(countries.size());
    person.Country = listed ? countries[edited.countryIndex] : "";
    // Inches count only in the feet layout. There a change of either control rewrites the height
    // from both.
    const bool heightChanged = edited.height != shown.height || (!siUnits && edited.inches != shown.inches);
    if (heightChanged)
        person.Height = siUnits ? edited.height : CIxoConversions::FeetInchesToCm(edited.height, edited.inches);
    // In pounds, 154 gives 69916 g; plus 250, doubled and divided by 1000 that is 140 half
    // kilograms, stored as 70000 g.
    if (edited.weight != shown.weight) person.Weight = siUnits ? edited.weight * 1000 : PoundsToGrams(edited.weight);
}

// The first failed check is the one reported, so missing names come before a missing gender, and
// that before the dates.
PersonOkRefusal CheckPersonOk(const PersonDialogValues& values, double today) {
    if (values.firstName.empty() || values.lastName.empty()) return PersonOkRefusal::EnterBothNames;
    if (values.sex == SexChoice::None) return PersonOkRefusal::ChooseGender;
    // Any moment of today passes: with today at 45000.6 the limit is 45001, so a birth date of
    // 45000 is accepted and 45001 refused.
    if (values.dateOfBirth >= std::floor(today) + 1) return PersonOkRefusal::BirthDateInFuture;
    if (values.dateOfBirth < DateTime::EncodeDate(1900, 1, 1)) return PersonOkRefusal::BirthDateBefore1900;
    return PersonOkRefusal::None;
}
