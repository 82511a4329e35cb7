#pragma once
// What the person dialog shows and what its OK writes back, without the
// dialog: the units, the new-person defaults and the OK checks.
#include <string>
#include <vector>

class CIxoPerson;

enum class SexChoice { None, Male, Female };

// The dialog's controls as values. Height is centimetres or whole feet,
// weight kilograms or pounds, by the unit layout.
struct PersonDialogValues {
    std::string firstName;
    std::string lastName;
    std::string streetAddress;
    std::string town;
    std::string postCode;
    std::string phone;
    std::string email;
    std::string additionalInfo;
    int countryIndex = -1;  // into the country texts; -1: none selected
    SexChoice sex = SexChoice::Male;
    double dateOfBirth = 0;  // whole days
    int height = 175;
    int inches = 0;
    int weight = 70;
};

// The ranges of the arrows; what is shown is clamped to them.
struct SpinRange {
    int minimum;
    int maximum;
};
inline constexpr SpinRange kHeightRange{1, 250};
inline constexpr SpinRange kInchRange{0, 11};
inline constexpr SpinRange kWeightRange{1, 999};

// The lengths the Persons table declares for its text columns (varchar(n)):
// typing stops there.
inline constexpr int kFirstNameLength = 50;
inline constexpr int kLastNameLength = 75;
inline constexpr int kStreetAddressLength = 50;
inline constexpr int kTownLength = 50;
inline constexpr int kPostCodeLength = 50;
inline constexpr int kPhoneLength = 50;
inline constexpr int kEMailLength = 50;

// A new person: 175 cm, 70000 g, born 1 January 1970, from the preferred country.
void SetNewPersonDefaults(CIxoPerson& person, const std::string& preferredCountryText);

PersonDialogValues ValuesOfPerson(const CIxoPerson& person, bool siUnits, const std::vector<std::string>& countries);

// Writes `edited` into the person. Height and weight are written only when
// their controls differ from `shown` (what the dialog opened with), so a
// person whose stored value the units cannot show exactly keeps it.
void StorePersonValues(const PersonDialogValues& shown, const PersonDialogValues& edited, bool siUnits,
                       const std::vector<std::string>& countries, CIxoPerson& person);

// Why OK may not close the dialog. A blank counts as a name. A birth date
// after `today` or before 1900 would give the person an age, and the tests a
// maximal heart rate, that no one has.
enum class PersonOkRefusal { None, EnterBothNames, ChooseGender, BirthDateInFuture, BirthDateBefore1900 };
PersonOkRefusal CheckPersonOk(const PersonDialogValues& values, double today);
