#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include "config/TextCtrl.h"
#include "browser/ui/DBConvertForm.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class DBConvertForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
};

TEST_F(DBConvertForm, GroupsCannotBeClearedAndOtherBringsThemBack) {
    TDBConvertForm form;
    EXPECT_TRUE(form.ImportGroups());
    QTest::mouseClick(form.GroupsCheckBox, Qt::LeftButton);
    EXPECT_TRUE(form.GroupsCheckBox->isChecked());
    QTest::mouseClick(form.OtherCheckBox, Qt::LeftButton);
    EXPECT_FALSE(form.ImportOther());
    EXPECT_TRUE(form.GroupsCheckBox->isChecked());
    form.GroupsCheckBox->setChecked(false);
    QTest::mouseClick(form.OtherCheckBox, Qt::LeftButton);
    EXPECT_TRUE(form.ImportOther());
    EXPECT_TRUE(form.GroupsCheckBox->isChecked());
}

TEST_F(DBConvertForm, FolderIsTheTextUpToItsLastSeparator) {
    TDBConvertForm form;
    const std::vector<std::pair<QString, std::string>> cases{
        {"/data/old", "/data/"}, {"/data/old/", "/data/old/"}, {"old", ""}};
    for (const auto& [text, folder] : cases) {
        form.DirEdit->setText(text);
        EXPECT_EQ(form.Folder(), folder) << text.toStdString();
    }
}

TEST_F(DBConvertForm, DefaultFolderComesFromTheEnvironmentWithASeparator) {
    {
        ScopedEnv env("TESVAL_OLD_DB_DIR", "/srv/old");
        EXPECT_EQ(TDBConvertForm::DefaultFolder(), "/srv/old/");
        EXPECT_EQ(TDBConvertForm().DirEdit->text().toStdString(), "/srv/old/");
    }
    ScopedEnv env("TESVAL_OLD_DB_DIR", "");
    ScopedEnv docs("XDG_DOCUMENTS_DIR", "/home/u/Docs");
    EXPECT_EQ(TDBConvertForm::DefaultFolder(), "/home/u/Docs/IxoDB20/");
}

TEST_F(DBConvertForm, ChoosingATableFileChoosesItsFolder) {
    ScopedEnv env("TESVAL_OLD_DB_DIR", "/start");
    QString startFolder, filter;
    QString answer = "/x/IxoDB20/GROUPS.DB";
    TDBConvertForm form(nullptr, [&](const QString&, const QString& f, const QString& d) {
        filter = f;
        startFolder = d;
        return answer;
    });
    form.DirButtonClick();
    EXPECT_EQ(startFolder, "/start/");
    EXPECT_TRUE(filter.contains("*.db") && filter.contains("*.DB")) << filter.toStdString();
    EXPECT_EQ(form.DirEdit->text(), "/x/IxoDB20/");
    EXPECT_EQ(form.Folder(), "/x/IxoDB20/");
    answer.clear();
    form.DirButtonClick();
    EXPECT_EQ(form.DirEdit->text(), "/x/IxoDB20/");
    answer = "/y/persons.db";
    form.DirButtonClick();
    EXPECT_EQ(startFolder, "/x/IxoDB20/");
    EXPECT_EQ(form.Folder(), "/y/");
}

TEST_F(DBConvertForm, ProgressAboveTheOldMaximumIsNotClipped) {
    TDBConvertForm form;
    form.ShowProgress(0, 3);
    form.ShowProgress(2, 3);
    form.ShowProgress(150, 200);
    EXPECT_EQ(form.ProgressBar->maximum(), 200);
    EXPECT_EQ(form.ProgressBar->value(), 150);
    form.ShowProgress(1, 4);
    EXPECT_EQ(form.ProgressBar->maximum(), 4);
    EXPECT_EQ(form.ProgressBar->value(), 1);
    form.ShowStatus("Importing persons...");
    form.SetImporting();
    EXPECT_FALSE(form.GroupsCheckBox->isEnabled());
    EXPECT_FALSE(form.OtherCheckBox->isEnabled());
}

TEST_F(DBConvertForm, CaptionsFitAtNineAndTwelvePoints) {
    TDBConvertForm form;
    form.ShowStatus("Importing persons...");
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "DBConvertForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt";
}

}  // namespace
