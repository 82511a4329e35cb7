/*
 * Checks that the settings dialog shows the cadence, mode and tag choice it is given and writes
 * them back on OK but not on Cancel. The dialog works on the fixture's own variables, so each test
 * sets them, opens a dialog and looks at them again after the click.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "config/TextCtrl.h"
#include "exercise/manual/ui/ManualSettingsForm.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class ManualSettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captions come from the language file, so it has to be loaded before a dialog is
        // built.
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
    int cadence = 50;
    int mode = 0;
    bool tags = false;
};

}  // namespace

TEST_F(ManualSettingsFormTest, ShowsTheValuesAndOkWritesThemBackUnchanged) {
    // 65 is none of the fixed cadences 50, 60, 70 and 80, so the fifth choice is selected and the
    // spin box holds the number. Mode 4 is the second item, index 1.
    cadence = 65;
    mode = 4;
    tags = true;
    TManualSettingsForm form(nullptr, cadence, mode, tags);
    form.show();
    EXPECT_EQ(form.MetronomeRadioGroup->ItemIndex(), 4);
    EXPECT_EQ(form.MetronomeRadioGroup->Item(4)->text().toStdString(),
              TextCtrl::Instance().GetText("ManualSettingsForm", "MetronomeRadioGroup4"));
    EXPECT_EQ(form.RpmUpDown->value(), 65);
    EXPECT_EQ(form.ModeRadioGroup->ItemIndex(), 1);
    EXPECT_TRUE(form.TagsCheckBox->isChecked());
    // Overwrites the variables while the dialog is open, so that OK must really write the values
    // and cannot pass by leaving them alone.
    cadence = 0;
    mode = -1;
    tags = false;
    QTest::mouseClick(form.OkBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(cadence, 65);
    EXPECT_EQ(mode, 4);
    EXPECT_TRUE(tags);
}

TEST_F(ManualSettingsFormTest, EveryItemWritesItsModeAndCadence) {
    // The mode stored for each item in the order shown; from the second item on it differs from
    // the index.
    const int storedByItem[] = {0, 4, 1, 2, 3, 5};
    const int cadences[] = {50, 60, 70, 80};
    for (int item = 0; item < 6; ++item) {
        TManualSettingsForm form(nullptr, cadence, mode, tags);
        form.show();
        form.ModeRadioGroup->SetItemIndex(item);
        form.MetronomeRadioGroup->SetItemIndex(item % 4);
        form.OkBitBtnClick();
        EXPECT_EQ(mode, storedByItem[item]) << item;
        EXPECT_EQ(cadence, cadences[item % 4]) << item;
        // A second dialog opened on the stored values must select the same item, which checks the
        // way back from mode to item.
        TManualSettingsForm again(nullptr, cadence, mode, tags);
        again.show();
        EXPECT_EQ(again.ModeRadioGroup->ItemIndex(), item) << item;
    }
    // A mode that no item stands for falls back to the first item.
    mode = 17;
    TManualSettingsForm unknown(nullptr, cadence, mode, tags);
    unknown.show();
    EXPECT_EQ(unknown.ModeRadioGroup->ItemIndex(), 0);
}

TEST_F(ManualSettingsFormTest, CancelWritesNothing) {
    TManualSettingsForm form(nullptr, cadence, mode, tags);
    form.show();
    // Every control is moved away from its starting value, so any write on Cancel would show.
    form.ModeRadioGroup->SetItemIndex(5);
    form.MetronomeRadioGroup->SetItemIndex(4);
    form.RpmUpDown->setValue(90);
    form.TagsCheckBox->setChecked(true);
    QTest::mouseClick(form.CancelBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(cadence, 50);
    EXPECT_EQ(mode, 0);
    EXPECT_FALSE(tags);
}

TEST_F(ManualSettingsFormTest, CaptionsFitAtNineAndTwelvePoints) {
    // A fresh dialog for each size, as a user who picked that size sees it.
    for (int size : {9, 12}) {
        TManualSettingsForm form(nullptr, cadence, mode, tags);
        for (const auto& shot : widget_shots::ShootAtFontSizes(form, "manual-settings", QSize(292, 263), {size}))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    }
}
