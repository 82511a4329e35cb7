#include <gtest/gtest.h>

#include <QTest>
#include <fstream>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoPerson.h"
#include "data/IxoTestSettings.h"
#include "exercise/astrand/ui/AstrandTestSettingsForm.h"
#include "exercise/astrand/ui/AutomaticWorkloadForm.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

const double kToday = DateTime::EncodeDate(2026, 12, 13);

class AstrandDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        person.Sex = "F";
        person.DateOfBirth = DateTime::EncodeDate(1980, 5, 1);
    }

    std::unique_ptr<TAstrandTestSettingsForm> Dialog() {
        auto form = std::make_unique<TAstrandTestSettingsForm>(nullptr, &testSettings, &person, &personData,
                                                               &runSettings, kToday);
        form->SetPersonStore([](CIxoPerson*) {});
        form->SetLevelDialogRunner([this](QDialog& dialog) {
            levelShownWith.push_back(
                static_cast<TSelectAutomaticControlForm&>(dialog).FitnessRadioGroup->ItemIndex());
            return static_cast<int>(QDialog::Accepted);
        });
        return form;
    }

    ScopedSettings settings;
    CIxoPerson person;
    CIxoTestSettings testSettings;
    TestPersonData personData;
    TestSettings runSettings;
    std::vector<int> levelShownWith;
};

QString Text(const char* section, const char* key) {
    return QString::fromStdString(TextCtrl::Instance().GetText(section, key));
}

}  // namespace

TEST_F(AstrandDialogsTest, OkAsksForTheLevelOnlyForAutomaticControl) {
    auto manual = Dialog();
    manual->show();
    manual->AutomaticRadioGroup->SetItemIndex(1);
    QTest::mouseClick(manual->OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(levelShownWith.empty());
    EXPECT_EQ(manual->result(), QDialog::Accepted);

    auto automatic = Dialog();
    automatic->SetFitnessLevel(2);
    automatic->show();
    automatic->AutomaticRadioGroup->SetItemIndex(0);
    QTest::mouseClick(automatic->OKBitBtn, Qt::LeftButton);
    EXPECT_EQ(levelShownWith, std::vector<int>{2}) << "with the stored level preselected";
    EXPECT_EQ(automatic->result(), QDialog::Accepted);
    EXPECT_EQ(automatic->GetFitnessLevel(), 2);
}

TEST_F(AstrandDialogsTest, ALevelOutsideTheListSelectsNothing) {
    auto form = Dialog();
    form->SetFitnessLevel(7);
    EXPECT_EQ(form->GetFitnessLevel(), -1);
    form->SetFitnessLevel(0);
    EXPECT_EQ(form->GetFitnessLevel(), 0);
    form->SetFitnessLevel(-1);
    EXPECT_EQ(form->GetFitnessLevel(), -1);
}

TEST_F(AstrandDialogsTest, PersonsOver55SeeTheRulesOfTheLowerThresholds) {
    struct Case {
        int birthYear;
        bool old;
    } cases[] = {{1970, true}, {1971, false}};  // born 13 Dec: 56 and 55 today
    for (const auto& c : cases) {
        person.DateOfBirth = DateTime::EncodeDate(c.birthYear, 12, 13);
        auto form = Dialog();
        auto& texts = form->LevelDialog().StaticTexts;
        EXPECT_EQ(texts[1]->text(), c.old ? Text("AstrandTestSettingsForm", "_StaticText2Old")
                                          : Text("SelectAutomaticControlForm", "StaticText2"));
        EXPECT_EQ(texts[7]->text(), c.old ? Text("AstrandTestSettingsForm", "_StaticText8Old")
                                          : Text("SelectAutomaticControlForm", "StaticText8"));
        EXPECT_EQ(texts[0]->text(), Text("SelectAutomaticControlForm", "StaticText1")) << "headings stay";
    }
    EXPECT_TRUE(Text("AstrandTestSettingsForm", "_StaticText2Old").contains("90"));
    EXPECT_TRUE(Text("SelectAutomaticControlForm", "StaticText8").contains("120"));
}

TEST_F(AstrandDialogsTest, TheSwitchesComeFromTheirOwnTexts) {
    auto form = Dialog();
    form->show();
    EXPECT_EQ(form->AutomaticRadioGroup->Item(0)->text(), "Automatic");
    EXPECT_EQ(form->CoolDownRadioGroup->Item(1)->text(), "Off");
    EXPECT_EQ(form->BorgRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("\u00c5strand Test Settings"));
}

TEST_F(AstrandDialogsTest, TheIncreaseConfirmsItselfAfterFiveSteps) {
    TAutomaticWorkloadForm form;
    form.SetIncrease(150);
    EXPECT_EQ(form.IncreaseLabel->text(), "150 kpm/min");
    form.show();
    EXPECT_TRUE(form.Timer().isActive());
    for (int i = 0; i < 4; ++i) form.TimerTimer();
    EXPECT_TRUE(form.isVisible());
    form.TimerTimer();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.Timer().isActive());

    form.SetIncrease(300);
    EXPECT_EQ(form.ProgressBar->value(), TAutomaticWorkloadForm::kCountdownSteps) << "a full bar again";
    form.show();
    form.TimerTimer();
    QTest::mouseClick(form.CancelBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.Timer().isActive());
}

TEST_F(AstrandDialogsTest, AWrongPlaceholderInTheIncreaseTextStaysReadable) {
    TempDir dir;
    std::ofstream(dir.File("Odd.xml"), std::ios::binary)
        << "<TesvalTranslation>\n<Control Name=\"AutomaticWorkloadForm\">\n"
           "  <_IncreaseLabel>%s%n kpm/min</_IncreaseLabel>\n</Control>\n</TesvalTranslation>\n";
    ASSERT_TRUE(TextCtrl::Instance().Load(dir.File("Odd.xml")));
    TAutomaticWorkloadForm form;
    form.SetIncrease(150);
    EXPECT_TRUE(form.IncreaseLabel->text().contains("kpm/min"));
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
}

TEST_F(AstrandDialogsTest, Screenshots) {
    auto settingsForm = Dialog();
    for (const auto& shot : widget_shots::ShootAtFontSizes(*settingsForm, "astrand-test-settings"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    person.DateOfBirth = DateTime::EncodeDate(1950, 1, 1);
    auto old = Dialog();
    for (const auto& shot : widget_shots::ShootAtFontSizes(old->LevelDialog(), "select-automatic-control-old"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    TAutomaticWorkloadForm increase;
    increase.SetIncrease(150);
    for (const auto& shot : widget_shots::ShootAtFontSizes(increase, "automatic-workload"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
