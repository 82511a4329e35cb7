#include <gtest/gtest.h>

#include <QTest>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class NewTestInfoFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        supervisor_ = Settings::Instance().SupervisorName;
        Settings::Instance().SupervisorName = "Dr. Berg";
    }
    void TearDown() override { Settings::Instance().SupervisorName = supervisor_; }

    std::string supervisor_;
};

}  // namespace

TEST_F(NewTestInfoFormTest, ShowsThePwcResultWithTwoDecimals) {
    TNewTestInfoForm form;
    form.ShowPwcResults(130, 152.456f, 2.1f);
    EXPECT_EQ(form.PwcLabel()->text(), "PWC 130:");
    EXPECT_EQ(form.PwcEdit()->text(), "152,46");
    EXPECT_EQ(form.PwcKgEdit()->text(), "2,10");
    form.show();
    EXPECT_TRUE(form.PwcPanel()->isVisible());
}

TEST_F(NewTestInfoFormTest, EnterNeitherClosesNorInserts) {
    TNewTestInfoForm form;
    form.show();
    form.SupervisorEdit()->setFocus();
    QTest::keyClick(form.SupervisorEdit(), Qt::Key_Return);
    form.AdditionalInfoMemo()->setFocus();
    QTest::keyClicks(form.AdditionalInfoMemo(), "Felt fine");
    QTest::keyClick(form.AdditionalInfoMemo(), Qt::Key_Enter);
    QTest::keyClicks(form.AdditionalInfoMemo(), ".");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.AdditionalInfo(), "Felt fine.");
    form.AdditionalInfoMemo()->setPlainText(QString("a\nb") + QString(300, 'x'));
    EXPECT_EQ(form.AdditionalInfo().size(), TNewTestInfoForm::kAdditionalInfoLength);
    EXPECT_FALSE(form.AdditionalInfo().contains('\n'));
}

TEST_F(NewTestInfoFormTest, EveryShowStartsFromTheProgramsSupervisor) {
    TNewTestInfoForm form;
    form.show();
    EXPECT_EQ(form.Supervisor(), "Dr. Berg");
    form.SupervisorEdit()->setText("Someone else");
    form.AdditionalInfoMemo()->setPlainText("old");
    form.hide();
    form.show();
    EXPECT_EQ(form.Supervisor(), "Dr. Berg");
    EXPECT_TRUE(form.AdditionalInfo().isEmpty());
    EXPECT_EQ(form.SupervisorEdit()->maxLength(), 49);
}

TEST_F(NewTestInfoFormTest, Screenshots) {
    TNewTestInfoForm plain;
    for (const auto& shot : widget_shots::ShootAtFontSizes(plain, "new-test-info"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    TNewTestInfoForm pwc;
    pwc.ShowPwcResults(150, 180.5f, 2.5f);
    for (const auto& shot : widget_shots::ShootAtFontSizes(pwc, "new-test-info-pwc"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
