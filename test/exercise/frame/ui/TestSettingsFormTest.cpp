#include <gtest/gtest.h>

#include <QTest>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoPerson.h"
#include "data/IxoTestSettings.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class TestSettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        person.Weight = 70500;
        person.Sex = "M";
        person.DateOfBirth = DateTime::EncodeDate(1986, 12, 13);
    }

    // A dialog on the records of this fixture, its person store recorded.
    std::unique_ptr<TTestSettingsForm> Dialog(bool showCooldown = true) {
        auto form = std::make_unique<TTestSettingsForm>(nullptr, showCooldown, &testSettings, &person, &personData,
                                                        &runSettings);
        form->SetToday(DateTime::EncodeDate(2026, 12, 13));
        form->SetPersonStore([this](CIxoPerson* p) { stored.push_back(p->Weight); });
        return form;
    }

    ScopedSettings settings;
    CIxoPerson person;
    CIxoTestSettings testSettings;
    TestPersonData personData;
    TestSettings runSettings;
    std::vector<int> stored;
};

}  // namespace

TEST_F(TestSettingsFormTest, TheCadenceChoosesItsItemOrTheCustomOne) {
    const std::tuple<int, int, int> cases[] = {{65, 4, 65}, {80, 3, 65}, {50, 0, 65}, {120, 4, 120}};
    for (auto [rpm, item, custom] : cases) {
        testSettings.RPM = rpm;
        auto form = Dialog();
        form->show();
        EXPECT_EQ(form->PedalSpeedRadioGroup->ItemIndex(), item) << rpm;
        EXPECT_EQ(form->RpmUpDown->value(), custom) << rpm;
        form->accept();
        EXPECT_EQ(testSettings.RPM, rpm) << "closing gives the same cadence back";
    }
}

TEST_F(TestSettingsFormTest, AnUntouchedWeightKeepsItsGramsInBothUnits) {
    for (int si : {1, 2}) {
        Settings::Instance().SI = si;
        person.Weight = 70500;
        auto form = Dialog();
        form->show();
        EXPECT_EQ(form->WeightUpDown->value(), si == 1 ? 70 : 154);
        EXPECT_EQ(form->WeightLabel->text(), si == 1 ? "Weight [kg]:" : "Weight [lb]:");
        form->accept();
        EXPECT_EQ(person.Weight, 70500) << si;
    }
}

TEST_F(TestSettingsFormTest, AnEditedWeightIsStoredByItsUnit) {
    Settings::Instance().SI = 2;
    auto form = Dialog();
    form->show();
    form->WeightUpDown->setValue(160);
    form->UpDateDbBitBtnClick();
    EXPECT_EQ(stored, std::vector<int>{72640});
    form->reject();
    EXPECT_EQ(person.Weight, 72640) << "also a close without OK writes";

    Settings::Instance().SI = 1;
    auto metric = Dialog();
    metric->show();
    metric->WeightUpDown->setValue(80);
    metric->accept();
    EXPECT_EQ(person.Weight, 80000);
}

TEST_F(TestSettingsFormTest, AgeAndMaximalHeartRateOfThePerson) {
    Settings::Instance().SetMaxHrFormulaRanges(0, 999, 0, 0, 0, 0);  // a file of an older version
    struct Case {
        int year, month, day, age;
    } cases[] = {{1986, 12, 13, 40}, {1986, 12, 14, 39}, {1986, 12, 12, 40}, {1926, 12, 1, 100}};
    for (const auto& c : cases) {
        person.DateOfBirth = DateTime::EncodeDate(c.year, c.month, c.day);
        auto form = Dialog();
        form->show();
        EXPECT_EQ(personData.Age, c.age) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(form->MaxHrUpDown->value(), 220 - c.age);
        EXPECT_FALSE(personData.Female);
        form->MaxHrUpDown->setValue(175);
        form->accept();
        EXPECT_EQ(personData.MaxHr, 175);
    }
}

TEST_F(TestSettingsFormTest, SwitchesGoToTheRunAndToTheNextDialog) {
    Settings::Instance().TagsOn = false;
    Settings::Instance().BorgOn = true;
    auto first = Dialog();
    first->show();
    EXPECT_EQ(first->TagsRadioGroup->ItemIndex(), 1);
    first->TagsRadioGroup->SetItemIndex(0);
    first->BorgRadioGroup->SetItemIndex(1);
    first->accept();
    EXPECT_TRUE(runSettings.Tags);
    EXPECT_FALSE(runSettings.Borg);
    EXPECT_TRUE(runSettings.Metronome);

    auto second = Dialog();
    second->show();
    EXPECT_EQ(second->TagsRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(second->BorgRadioGroup->ItemIndex(), 1);
}

TEST_F(TestSettingsFormTest, EnterDoesNotCloseTheDialog) {
    auto form = Dialog();
    form->show();
    QTest::keyClick(form->WeightUpDown, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TestSettingsFormTest, WithoutTheCooldownTheTagsTakeItsPlace) {
    auto with = Dialog(true);
    with->show();
    auto without = Dialog(false);
    without->show();
    EXPECT_FALSE(without->CoolDownRadioGroup->isVisible());
    EXPECT_EQ(without->TagsRadioGroup->x(), without->PedalSpeedRadioGroup->x());
    EXPECT_EQ(with->CoolDownRadioGroup->x(), with->PedalSpeedRadioGroup->x());
    EXPECT_GT(with->TagsRadioGroup->x(), with->CoolDownRadioGroup->x());
}

TEST_F(TestSettingsFormTest, Screenshots) {
    for (bool compact : {false, true}) {
        auto form = Dialog();
        if (compact) form->UseCompactLayout();
        for (const auto& shot :
             widget_shots::ShootAtFontSizes(*form, compact ? "test-settings-compact" : "test-settings"))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
        if (compact) {
            EXPECT_FALSE(form->BorgRadioGroup->isVisible());
            EXPECT_FALSE(form->SeatHeightUpDown->isVisible());
            EXPECT_LT(form->PersonGroupBox->y(), form->PedalSpeedRadioGroup->y());
        }
    }
}
