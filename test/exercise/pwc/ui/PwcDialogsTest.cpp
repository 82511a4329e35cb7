/*
 * Checks the two PWC dialogs on their own, with no run window or ergometer behind them: which
 * numbers the settings dialog hands back for its radio items, and how the questionnaire takes its
 * answers. The forms get their texts from the shared TextCtrl, so a language file is loaded before
 * a form is built.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <sstream>

#include "config/TextCtrl.h"
#include "exercise/pwc/ui/PWCPrepForm.h"
#include "exercise/pwc/ui/PWCSettingsForm.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class PwcDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TextCtrl::Instance().Load(LanguageFile())); }
    // One test loads an altered language file into the shared TextCtrl; loading the full one again
    // keeps that from reaching the tests that follow.
    void TearDown() override { TextCtrl::Instance().Load(LanguageFile()); }
    static std::string LanguageFile() { return SourceDir() + "/resources/Languages/English.xml"; }
};

}  // namespace

TEST_F(PwcDialogsTest, OnlyOkChoosesTarget150Increase25AndStart0) {
    TPWCSettingsForm form;
    form.show();
    QTest::mouseClick(form.OkBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetHRLimit(), 150);
    EXPECT_EQ(form.GetIncreaseWatt(), 25);
    EXPECT_EQ(form.GetStartWatt(), 0);
}

TEST_F(PwcDialogsTest, ItemsMeanTheirValuesByIndex) {
    TPWCSettingsForm form;
    const int targets[] = {130, 150, 170};
    const int increases[] = {15, 25, 50};
    for (int i = 0; i < 3; ++i) {
        form.TypeRadioGroup->SetItemIndex(i);
        form.IncreaseRadioGroup->SetItemIndex(i);
        EXPECT_EQ(form.GetHRLimit(), targets[i]) << i;
        EXPECT_EQ(form.GetIncreaseWatt(), increases[i]) << i;
    }
    const int starts[] = {0, 25, 50, 100, 150};
    for (int i = 0; i < 5; ++i) {
        form.StartRadioGroup->SetItemIndex(i);
        EXPECT_EQ(form.GetStartWatt(), starts[i]) << i;
    }
    // No selection reads as 0. For the start load that is also the value of item 0, so a caller
    // cannot tell the two apart.
    form.TypeRadioGroup->SetItemIndex(-1);
    form.IncreaseRadioGroup->SetItemIndex(-1);
    form.StartRadioGroup->SetItemIndex(-1);
    EXPECT_EQ(form.GetHRLimit(), 0);
    EXPECT_EQ(form.GetIncreaseWatt(), 0);
    EXPECT_EQ(form.GetStartWatt(), 0);
}

TEST_F(PwcDialogsTest, MissingItemTextLeavesAnEmptyItemThatStillMeans170) {
    std::ifstream in(LanguageFile(), std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    const std::string line = "<TypeRadioGroup2>PWC 170 / Max</TypeRadioGroup2>";
    const size_t at = text.find(line);
    // Stops here if the entry is worded differently in the file, as erase would throw when given
    // npos.
    ASSERT_NE(at, std::string::npos);
    text.erase(at, line.size());
    TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the file is complete when Load
    // reads it.
    std::ofstream(dir.File("English.xml"), std::ios::binary) << text;
    ASSERT_TRUE(TextCtrl::Instance().Load(dir.File("English.xml")));

    TPWCSettingsForm form;
    // The item keeps its place without a text; were it left out, index 2 would not exist and 170
    // could not be chosen.
    ASSERT_EQ(form.TypeRadioGroup->Count(), 3);
    EXPECT_TRUE(form.TypeRadioGroup->Item(2)->text().isEmpty());
    form.TypeRadioGroup->SetItemIndex(2);
    EXPECT_EQ(form.GetHRLimit(), 170);
}

TEST_F(PwcDialogsTest, QuestionnaireStartsUnansweredAndEveryYesStillCloses) {
    TPWCPrepForm form;
    form.show();
    for (int i = 0; i < TPWCPrepForm::kQuestions; ++i) {
        EXPECT_FALSE(form.YesRadioButtons[i]->isChecked());
        EXPECT_FALSE(form.NoRadioButtons[i]->isChecked());
        form.YesRadioButtons[i]->click();
    }
    form.NoRadioButtons[0]->click();
    EXPECT_FALSE(form.YesRadioButtons[0]->isChecked()) << "a panel's two answers exclude each other";
    EXPECT_TRUE(form.YesRadioButtons[1]->isChecked()) << "panels are independent";
    QTest::mouseClick(form.OkBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The label names have a gap: there is no Label4, and the number 8 sits in Label9.
    EXPECT_EQ(form.findChild<QLabel*>("Label9")->text(), "8.");
    EXPECT_EQ(form.findChild<QLabel*>("Label4"), nullptr);
}

TEST_F(PwcDialogsTest, CaptionsFitAtNineAndTwelvePoints) {
    TPWCSettingsForm settings;
    for (const auto& shot : widget_shots::ShootAtFontSizes(settings, "pwc-settings", QSize(179, 394)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    TPWCPrepForm prep;
    for (const auto& shot : widget_shots::ShootAtFontSizes(prep, "pwc-preparations", QSize(388, 492)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
