#pragma once
// The person box of a window that shows one stored test: first and last
// name, group, sex, date of birth, height and weight, all read-only. Its
// controls carry the component names the language file translates them by
// ("FirstNameLabel", "DoBGroupBox", "HeightLabel", …); the window translates
// them in its own section and gives the sex texts through SetSexTexts.
#include <QGroupBox>
#include <string>

class CIxoPerson;
class QLabel;
class QLineEdit;
class RadioGroup;

class PersonInfoGroup : public QGroupBox {
    Q_OBJECT
public:
    // The box "PersonInfoGroupBox" titled "Person Information".
    explicit PersonInfoGroup(QWidget* parent);

    // How a kind's window writes the day and month of birth.
    enum class BirthDayDigits { TwoDigits, NoLeadingZero };
    // Names, `groupName`, sex and date of birth of `person`.
    void ShowPerson(const CIxoPerson& person, const std::string& groupName, BirthDayDigits digits);
    // The height (feet and inches when not metric) and the weight in the
    // units shown, the weight under `weightCaption`.
    void ShowBody(const CIxoPerson& person, bool metric, const std::string& weightCaption);
    // The sex items' texts; the shown sex stays.
    void SetSexTexts(const QString& male, const QString& female);
    // Widens the date edits to their digits at the current font.
    void FitToText();

    QLineEdit* FirstNameEdit;
    QLineEdit* LastNameEdit;
    QLineEdit* GroupNameEdit;
    RadioGroup* SexRadioGroup;
    QGroupBox* DoBGroupBox;
    QLineEdit* DayEdit;
    QLineEdit* MonthEdit;
    QLineEdit* YearEdit;
    QGroupBox* SIGroupBox;
    QLabel* HeightLabel;
    QLabel* WeightLabel;
    QLineEdit* HeightEdit;
    QLineEdit* WeightEdit;
};
