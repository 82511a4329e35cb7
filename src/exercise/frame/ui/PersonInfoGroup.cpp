/*
 * Builds the box of read-only person fields and fills it from a CIxoPerson. The constructor makes
 * the controls and nests their layouts; ShowPerson and ShowBody then write the texts and may be
 * called again for another person, since each sets its fields anew. The sex is held as the
 * selected item of a RadioGroup, so a change of its texts has to carry the selection across.
 */
#include "exercise/frame/ui/PersonInfoGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/FormatSettings.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "data/IxoPerson.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/RadioGroup.h"

PersonInfoGroup::PersonInfoGroup(QWidget* parent) : QGroupBox("Person Information", parent) {
    setObjectName("PersonInfoGroupBox");
    FirstNameEdit = ReadOnlyEdit("FirstNameEdit", this);
    LastNameEdit = ReadOnlyEdit("LastNameEdit", this);
    GroupNameEdit = ReadOnlyEdit("GroupNameEdit", this);
    SexRadioGroup = new RadioGroup("SexRadioGroup", "Sex", {"Male", "Female"}, this);
    // The group already has these two items; the call is made for the focus policy that
    // SetSexTexts puts on each new button.
    SetSexTexts("Male", "Female");
    // Clicks pass by the group and its buttons. Together with the missing focus this leaves the
    // selection to the code alone, without the dimmed look of a disabled group.
    SexRadioGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* names = new QGridLayout;
    names->addWidget(NamedLabel("FirstNameLabel", "First Name:", this), 0, 0);
    names->addWidget(FirstNameEdit, 0, 1);
    names->addWidget(NamedLabel("LastNameLabel", "Last Name:", this), 1, 0);
    names->addWidget(LastNameEdit, 1, 1);
    names->addWidget(NamedLabel("GroupNameLabel", "Group:", this), 2, 0);
    names->addWidget(GroupNameEdit, 2, 1);

    DoBGroupBox = NamedGroup("DoBGroupBox", "Date of Birth", this);
    DayEdit = ReadOnlyEdit("DayEdit", DoBGroupBox);
    MonthEdit = ReadOnlyEdit("MonthEdit", DoBGroupBox);
    YearEdit = ReadOnlyEdit("YearEdit", DoBGroupBox);
    auto* dob = new QGridLayout(DoBGroupBox);
    dob->addWidget(NamedLabel("DayLabel", "Day", DoBGroupBox), 0, 0);
    dob->addWidget(NamedLabel("MonthLabel", "Month", DoBGroupBox), 0, 1);
    dob->addWidget(NamedLabel("YearLabel", "Year", DoBGroupBox), 0, 2);
    dob->addWidget(DayEdit, 1, 0);
    dob->addWidget(MonthEdit, 1, 1);
    dob->addWidget(YearEdit, 1, 2);

    SIGroupBox = NamedGroup("SIGroupBox", "", this);
    HeightLabel = NamedLabel("HeightLabel", "Height [cm]:", SIGroupBox);
    WeightLabel = NamedLabel("WeightLabel", "Weight [kg]:", SIGroupBox);
    HeightEdit = ReadOnlyEdit("HeightEdit", SIGroupBox);
    WeightEdit = ReadOnlyEdit("WeightEdit", SIGroupBox);
    auto* si = new QGridLayout(SIGroupBox);
    si->addWidget(HeightLabel, 0, 0);
    si->addWidget(HeightEdit, 0, 1);
    si->addWidget(WeightLabel, 1, 0);
    si->addWidget(WeightEdit, 1, 1);

    auto* person = new QVBoxLayout(this);
    person->addLayout(names);
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(SexRadioGroup);
    // The stretch gives the date box the spare width; the sex group keeps to its own size.
    personRow->addWidget(DoBGroupBox, 1);
    person->addLayout(personRow);
    person->addWidget(SIGroupBox);
    // Takes the spare height, so the rows stay together at the top when the box grows.
    person->addStretch();
}

void PersonInfoGroup::ShowPerson(const CIxoPerson& person, const std::string& groupName,
                                 BirthDayDigits digits) {
    // For 5 March the edits show "05" and "03" with two digits, "5" and "3" without; the year has
    // four digits either way.
    const bool twoDigits = digits == BirthDayDigits::TwoDigits;
    FirstNameEdit->setText(ToQString(person.FirstName));
    LastNameEdit->setText(ToQString(person.LastName));
    GroupNameEdit->setText(ToQString(groupName));
    // Item 0 is male and item 1 female, the order SetSexTexts gives them. Any value other than
    // "M", an empty one included, selects item 1.
    SexRadioGroup->SetItemIndex(person.Sex == "M" ? 0 : 1);
    DayEdit->setText(ToQString(Format::DateTimeWith(person.DateOfBirth, twoDigits ? "dd" : "d")));
    MonthEdit->setText(ToQString(Format::DateTimeWith(person.DateOfBirth, twoDigits ? "MM" : "M")));
    YearEdit->setText(ToQString(Format::DateTimeWith(person.DateOfBirth, "yyyy")));
}

void PersonInfoGroup::ShowBody(const CIxoPerson& person, bool metric, const std::string& weightCaption) {
    WeightLabel->setText(ToQString(weightCaption));
    HeightEdit->setText(metric ? QString::number(person.Height)
                               : ToQString(analyze_frame::FeetAndInchesText(person.Height)));
    WeightEdit->setText(QString::number(analyze_frame::ShownPersonWeight(person.Weight, metric)));
}

void PersonInfoGroup::SetSexTexts(const QString& male, const QString& female) {
    // Read before SetItems, which deletes the buttons and with them the selection. With nothing
    // selected this is -1, and setting -1 afterwards keeps it so.
    const int shown = SexRadioGroup->ItemIndex();
    SexRadioGroup->SetItems({male, female});
    SexRadioGroup->SetItemIndex(shown);
    // The box shows the person's sex only: Tab passes the new items by too.
    for (int i = 0; i < SexRadioGroup->Count(); ++i) SexRadioGroup->Item(i)->setFocusPolicy(Qt::NoFocus);
}

void PersonInfoGroup::FitToText() {
    // Measured with the box's font at the time of the call, so a later font change needs another
    // call.
    const QFontMetrics metrics(font());
    const int margin = 4 * metrics.averageCharWidth();
    DayEdit->setMinimumWidth(metrics.horizontalAdvance("00") + margin);
    MonthEdit->setMinimumWidth(metrics.horizontalAdvance("00") + margin);
    YearEdit->setMinimumWidth(metrics.horizontalAdvance("0000") + margin);
}
