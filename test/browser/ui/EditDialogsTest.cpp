/*
 * Drives the person and group edit dialogs and compares what the widgets show with what ends up in
 * the record. Most tests queue a function in dialogs.steps before calling the controller's Edit,
 * and that function plays the user while the modal dialog is up. Tests that must look at the form
 * between two clicks take it from controller.Form(), fill it with ShowPerson and show it without a
 * modal loop. Expected texts come from the English catalogue loaded in SetUp, and prompts records
 * the messages a dialog raises.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "base/DateTime.h"
#include "browser/ui/EditGroupForm.h"
#include "browser/ui/EditPersonForm.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/WidgetShots.h"

namespace {

class EditDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().Country = "Norway";
    }
    void TearDown() override { Settings::Instance().Country = savedCountry_; }

    template <class W>
    static W* Find(QDialog& dialog, const char* name) {
        // findChild yields null when no child has both this name and this type. EXPECT is used
        // because the ASSERT macros return without a value, which does not compile in a function
        // that returns a pointer.
        W* w = dialog.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void SetText(QDialog& dialog, const char* name, const char* text) {
        Find<QLineEdit>(dialog, name)->setText(text);
    }
    static void ClickOk(QDialog& dialog) { Find<QPushButton>(dialog, "OKBitBtn")->click(); }
    // The section is fixed to the person dialog, so texts of the group dialog have to be fetched
    // from TextCtrl directly.
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("EditPersonForm", key); }

    ScopedSettings settings_;
    // The initializer runs when the fixture is constructed, before SetUp puts "Norway" in its
    // place, so TearDown can write the earlier country back.
    std::string savedCountry_ = Settings::Instance().Country;
    RecordingPrompts prompts;
    ScriptedModalRunner dialogs;
};

TEST_F(EditDialogs, ANewPersonOpensWithTheDefaultsAndIsStoredOnOk) {
    CIxoPerson person;
    // The step has to be queued before Edit is called, because Edit does not return until the
    // dialog has closed.
    dialogs.steps.push_back([](QDialog& d) {
        EXPECT_EQ(Find<QSpinBox>(d, "HeightUpDown")->value(), 175);
        EXPECT_EQ(Find<QSpinBox>(d, "WeightUpDown")->value(), 70);
        EXPECT_FALSE(Find<QSpinBox>(d, "InchUpDown")->isVisible());
        EXPECT_EQ(Find<QDateEdit>(d, "DateTimePicker")->date(), QDate(1970, 1, 1));
        EXPECT_TRUE(Find<QRadioButton>(d, "MaleRadioButton")->isChecked());
        EXPECT_EQ(Find<QComboBox>(d, "CountryComboBox")->currentText(), "Norway");
        EXPECT_FALSE(Find<QComboBox>(d, "CountryComboBox")->isEditable());
        SetText(d, "FirstNameEdit", "Anna");
        SetText(d, "LastNameEdit", "Berg");
        Find<QRadioButton>(d, "FemaleRadioButton")->setChecked(true);
        // One step takes the box from 70 to 71. The record holds grams, so 71000 is expected
        // below.
        Find<QSpinBox>(d, "WeightUpDown")->stepBy(1);
        ClickOk(d);
    });
    CIxoEditPersonCtrl controller;
    ASSERT_TRUE(controller.Edit(&person, true));
    EXPECT_EQ(person.FirstName, "Anna");
    EXPECT_EQ(person.LastName, "Berg");
    EXPECT_EQ(person.Sex, "F");
    EXPECT_EQ(person.Country, "Norway");
    EXPECT_EQ(person.Height, 175);
    EXPECT_EQ(person.Weight, 71000);
    EXPECT_EQ(person.DateOfBirth, DateTime::EncodeDate(1970, 1, 1));
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(EditDialogs, UsUnitsShowFeetInchesAndPoundsAndKeepUntouchedValues) {
    // The unit is chosen before the controller is created, and this test expects feet, inches and
    // pounds from then on.
    Settings::Instance().SI = 2;
    CIxoPerson person;
    person.FirstName = "Karl";
    person.LastName = "Ek";
    person.Sex = "M";
    person.DateOfBirth = DateTime::EncodeDate(1975, 4, 2);
    // 182 cm is 71.65 inches, which rounds to 72 and shows as 6 feet 0 inches. The 70500 g of the
    // next line are 155.4 pounds and show as 155.
    person.Height = 182;
    person.Weight = 70500;
    dialogs.steps.push_back([](QDialog& d) {
        EXPECT_TRUE(Find<QSpinBox>(d, "InchUpDown")->isVisible());
        EXPECT_EQ(Find<QSpinBox>(d, "HeightUpDown")->value(), 6);
        EXPECT_EQ(Find<QSpinBox>(d, "InchUpDown")->value(), 0);
        EXPECT_EQ(Find<QSpinBox>(d, "WeightUpDown")->value(), 155);
        EXPECT_EQ(Find<QLabel>(d, "HeightLabel")->text().toStdString(), Text("_HeightUS"));
        // Only the phone number changes. Converting the shown values back would give 183 cm and
        // about 70307 g, so the 182 and 70500 expected after OK prove that untouched boxes do not
        // overwrite the record with rounded values.
        SetText(d, "PhoneEdit", "555 0100");
        ClickOk(d);
    });
    CIxoEditPersonCtrl controller;
    ASSERT_TRUE(controller.Edit(&person, false));
    EXPECT_EQ(person.Phone, "555 0100");
    EXPECT_EQ(person.Height, 182);
    EXPECT_EQ(person.Weight, 70500);
}

TEST_F(EditDialogs, OkWithoutALastNameKeepsTheDialogOpenWithWhatWasTyped) {
    CIxoEditPersonCtrl controller;
    TEditPersonForm& form = controller.Form();
    CIxoPerson person;
    person.FirstName = "Anna";
    person.DateOfBirth = DateTime::EncodeDate(1975, 4, 2);
    form.ShowPerson(&person);
    // show() returns at once, unlike a modal run, so the test can click OK, inspect the open form
    // and click again.
    form.show();
    SetText(form, "TownEdit", "Lund");
    ClickOk(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, Text("_EnterBothNames"));
    EXPECT_TRUE(prompts.Messages()[0].information);
    EXPECT_EQ(Find<QLineEdit>(form, "TownEdit")->text(), "Lund");

    // A single blank is enough to pass: the dialog accepts it and the message count stays at 1.
    // Trimming the name before the check would break this expectation.
    SetText(form, "LastNameEdit", " ");
    ClickOk(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(EditDialogs, ABirthDateAfterTodayOrBefore1900KeepsTheDialogOpenWithAMessage) {
    const QDate today = QDate::currentDate();
    // The first date is 1 January 2030 as long as that lies ahead and a year from today
    // afterwards, so the case does not expire. The other two sit right at the limits: tomorrow,
    // and the last day before 1900.
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2030, 1, 1) > today ? QDate(2030, 1, 1) : today.addYears(1), "_BirthDateInFuture"},
        {today.addDays(1), "_BirthDateInFuture"},
        {QDate(1899, 12, 31), "_BirthDateBefore1900"},
    };
    for (const auto& [date, key] : cases) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // The recorder is shared by all rounds, so it is emptied to make the count of 1 below
        // refer to this date alone.
        prompts.Clear();
        // A new controller for each date keeps the Accepted result of the previous round out of
        // this one.
        CIxoEditPersonCtrl controller;
        TEditPersonForm& form = controller.Form();
        CIxoPerson person;
        person.FirstName = "Anna";
        person.LastName = "Berg";
        form.ShowPerson(&person);
        form.show();
        Find<QDateEdit>(form, "DateTimePicker")->setDate(date);
        ClickOk(form);
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, Text(key));

        // Today itself is allowed, so the upper limit is inclusive. The unchanged count shows that
        // the second OK raised no further message.
        Find<QDateEdit>(form, "DateTimePicker")->setDate(today);
        ClickOk(form);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(prompts.Count(), 1u);
    }
}

TEST_F(EditDialogs, TypingStopsAtTheLengthsThePersonsTableDeclares) {
    TempDir dir;
    // The manager opens the database first, so the Persons table exists when the raw connection
    // asks the same file for its column types.
    CIxoBDataManager manager(OpenDatabase(dir.File("ixo.s3db"), prompts));
    RawConnection file(dir.File("ixo.s3db"));
    const std::pair<const char*, const char*> fields[] = {
        {"FirstNameEdit", "FirstName"}, {"LastNameEdit", "LastName"}, {"AddressEdit", "StreetAddress"},
        {"TownEdit", "Town"},           {"PostCodeEdit", "PostCode"}, {"PhoneEdit", "Phone"},
        {"EmailEdit", "EMail"},
    };
    CIxoEditPersonCtrl controller;
    TEditPersonForm& form = controller.Form();
    CIxoPerson person;
    form.ShowPerson(&person);
    for (const auto& [edit, column] : fields) {
        SCOPED_TRACE(column);
        const std::string type = file.Text(
            std::string("SELECT type FROM pragma_table_info('Persons') WHERE name = '") + column + "'");
        // This guards the number parsing below. For "varchar(50)", substr(8) leaves "50)" and stoi
        // stops at the bracket, giving 50.
        ASSERT_EQ(type.rfind("varchar(", 0), 0u) << type;
        QLineEdit* line = Find<QLineEdit>(form, edit);
        // The field is empty here, so what remains of the 300 characters is the limit itself. A
        // column declared wider than 300 would fail the comparison, because the inserted text
        // would be too short to reach it.
        line->insert(QString(300, 'a'));
        EXPECT_EQ(line->text().size(), std::stoi(type.substr(8)));
    }

    // A longer name stored by another program is shown and kept whole.
    person.LastName = std::string(90, 'L');
    // Showing the person again replaces the text inserted above, and the 90 characters must get
    // past the limit that stops typing. StorePerson is then called directly, without OK, to check
    // the way back into the record.
    form.ShowPerson(&person);
    EXPECT_EQ(Find<QLineEdit>(form, "LastNameEdit")->text().size(), 90);
    form.StorePerson(&person);
    EXPECT_EQ(person.LastName, std::string(90, 'L'));
}

TEST_F(EditDialogs, CancelLeavesTheRecordsAsTheyWere) {
    CIxoPerson person;
    person.LastName = "Berg";
    dialogs.steps.push_back([](QDialog& d) {
        SetText(d, "LastNameEdit", "Changed");
        // The typed name has reached only the widget at this point. Rejecting must make Edit
        // return false and leave the record alone.
        d.reject();
    });
    CIxoEditPersonCtrl controller;
    EXPECT_FALSE(controller.Edit(&person, false));
    EXPECT_EQ(person.LastName, "Berg");

    CIxoGroup group;
    group.Name = "Runners";
    CIxoEditGroupCtrl groupController;
    EXPECT_FALSE(groupController.Edit(&group));  // the script is used up: cancelled
    EXPECT_EQ(group.Name, "Runners");
}

TEST_F(EditDialogs, TheGroupDialogStoresEveryTextEmptyOrNot) {
    CIxoGroup group;
    group.Name = "Runners";
    group.ContactLastName = "Ek";
    group.AdditionalInfo = "Mondays";
    dialogs.steps.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), TextCtrl::Instance().GetText("EditGroupForm", "Caption"));
        EXPECT_EQ(Find<QLineEdit>(d, "LNameEdit")->text(), "Ek");
        // Unlike the person dialog, this one accepts an empty name and must store it as empty. The
        // last name and the additional information are not touched and have to come back
        // unchanged.
        SetText(d, "NameEdit", "");
        SetText(d, "FNameEdit", "Sue");
        SetText(d, "EMailEdit", "sue@example.org");
        d.accept();
    });
    CIxoEditGroupCtrl controller;
    ASSERT_TRUE(controller.Edit(&group));
    EXPECT_EQ(group.Name, "");
    EXPECT_EQ(group.ContactFirstName, "Sue");
    EXPECT_EQ(group.ContactLastName, "Ek");
    EXPECT_EQ(group.ContactEmail, "sue@example.org");
    EXPECT_EQ(group.AdditionalInfo, "Mondays");
}

TEST_F(EditDialogs, ScreenshotsShowEveryCaptionWhole) {
    CIxoEditGroupCtrl group;
    // The streamed operands are evaluated only when the check fails, so front() is not reached on
    // an empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(group.Form(), "edit-group-form", {363, 344}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    for (const int si : {1, 2}) {
        // The unit is set before the round's controller is created, so each form is built and
        // photographed under its own setting.
        Settings::Instance().SI = si;
        CIxoEditPersonCtrl person;
        CIxoPerson anna;
        anna.FirstName = "Anna";
        person.Form().ShowPerson(&anna);
        const std::string name = si == 1 ? "edit-person-form" : "edit-person-form-us";
        for (const auto& shot : widget_shots::ShootAtFontSizes(person.Form(), name, {384, 514}))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    }
}

}  // namespace
