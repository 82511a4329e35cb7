#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "base/DateTime.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/PersonInfoGroup.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

CIxoPerson Bo() {
    CIxoPerson person;
    person.FirstName = "Bo";
    person.LastName = "Åkesson";
    person.Sex = "F";
    person.DateOfBirth = DateTime::EncodeDate(1975, 3, 7);
    person.Height = 180;
    person.Weight = 80000;
    return person;
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

TEST(PersonInfoGroup, ShowsThePersonInTheKindsDigitsAndUnits) {
    PersonInfoGroup box(nullptr);
    EXPECT_EQ(box.objectName(), "PersonInfoGroupBox");
    box.ShowPerson(Bo(), "Club", PersonInfoGroup::BirthDayDigits::TwoDigits);
    EXPECT_EQ(Text(box.LastNameEdit), "Åkesson");
    EXPECT_EQ(Text(box.GroupNameEdit), "Club");
    EXPECT_EQ(box.SexRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(Text(box.DayEdit) + "." + Text(box.MonthEdit) + "." + Text(box.YearEdit), "07.03.1975");
    box.ShowPerson(Bo(), "", PersonInfoGroup::BirthDayDigits::NoLeadingZero);
    EXPECT_EQ(Text(box.DayEdit) + "." + Text(box.MonthEdit), "7.3");

    box.ShowBody(Bo(), true, "Weight [kg]:");
    EXPECT_EQ(Text(box.HeightEdit), "180");
    EXPECT_EQ(Text(box.WeightEdit), "80");
    box.ShowBody(Bo(), false, "Weight [lbs]:");
    EXPECT_EQ(Text(box.HeightEdit), "5'10''");
    EXPECT_EQ(Text(box.WeightEdit), "176");
    EXPECT_EQ(box.WeightLabel->text(), "Weight [lbs]:");
}

TEST(PersonInfoGroup, TranslatedSexTextsKeepTheShownSex) {
    PersonInfoGroup box(nullptr);
    box.ShowPerson(Bo(), "", PersonInfoGroup::BirthDayDigits::TwoDigits);
    box.SetSexTexts("Mann", "Frau");
    EXPECT_EQ(box.SexRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(box.SexRadioGroup->Item(1)->text(), "Frau");
    EXPECT_FALSE(box.SexRadioGroup->Item(0)->focusPolicy() & Qt::TabFocus) << "the box only shows the sex";
}

}  // namespace
