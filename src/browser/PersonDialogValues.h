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

// A new person: 175 cm, 70000 g, born 1 January 1970, from the preferred country.
void SetNewPersonDefaults(CIxoPerson& person, const std::string& preferredCountryText);

PersonDialogValues ValuesOfPerson(const CIxoPerson& person, bool siUnits, const std::vector<std::string>& countries);

// Writes `edited` into the person. Height and weight are written only when
// their controls differ from `shown` (what the dialog opened with), so a
// person whose stored value the units cannot show exactly keeps it.
void StorePersonValues(const PersonDialogValues& shown, const PersonDialogValues& edited, bool siUnits,
                       const std::vector<std::string>& countries, CIxoPerson& person);

// Why OK may not close the dialog. A blank counts as a name.
enum class PersonOkRefusal { None, EnterBothNames, ChooseGender };
PersonOkRefusal CheckPersonOk(const PersonDialogValues& values);
