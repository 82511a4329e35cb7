#include "multi/ui/MultiSettingsForm.h"

#include <gtest/gtest.h>

#include "config/TextCtrl.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "multi/ui/ScopedMultiSettings.h"
#include "support/FakePortLister.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class MultiSettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }

    SerialPortInfo Port(const std::string& name, const std::string& path, const std::string& friendly = "") {
        SerialPortInfo port = NamedPort(name, friendly);
        port.path = path;
        return port;
    }

    // Slides until the timer stops; the number of ticks.
    static int Slide(TMultiSettingsForm& form) {
        int ticks = 0;
        while (form.SlideTimer.isActive() && ticks < 100) {
            form.SlideTimerTimer();
            ++ticks;
        }
        return ticks;
    }

    ScopedSettings settings;
    ScopedMultiSettings multi;
    FakePortLister ports;
};

}  // namespace

TEST_F(MultiSettingsFormTest, StoredManualKindOpensTheModeBoxWithCooldownAndBorgDisabled) {
    Settings::Instance().MultiProtocol = 3;
    TMultiSettingsForm form(ports);
    EXPECT_EQ(form.KindIndex(), 3);
    EXPECT_TRUE(form.ModeBoxShown());
    EXPECT_EQ(form.DialogHeight(), TMultiSettingsForm::kOpenHeight);
    EXPECT_FALSE(form.CooldownCheckBox->isEnabled());
    EXPECT_FALSE(form.BorgCheckBox->isEnabled());
    EXPECT_EQ(form.ModeRadioGroup->ItemIndex(), 0);

    Settings::Instance().MultiProtocol = 4;
    TMultiSettingsForm incremental(ports);
    EXPECT_FALSE(incremental.ModeBoxShown());
    EXPECT_EQ(incremental.DialogHeight(), TMultiSettingsForm::kClosedHeight);
    EXPECT_FALSE(incremental.CooldownCheckBox->isEnabled());
    EXPECT_TRUE(incremental.BorgCheckBox->isEnabled());
}

TEST_F(MultiSettingsFormTest, ManualSlidesTheBoxOpenIn25StepsOf5PxAndAstrandClosesIt) {
    Settings::Instance().MultiProtocol = 1;
    TMultiSettingsForm form(ports);
    ASSERT_FALSE(form.ModeBoxShown());
    form.KindButtons[3]->click();
    EXPECT_FALSE(form.CooldownCheckBox->isEnabled());
    EXPECT_FALSE(form.BorgCheckBox->isEnabled());
    ASSERT_TRUE(form.SlideTimer.isActive());
    EXPECT_EQ(form.SlideTimer.interval(), 10);
    std::vector<int> heights;
    for (int i = 0; i < 25; ++i) {
        form.SlideTimerTimer();
        heights.push_back(form.ModeBoxHeight());
    }
    EXPECT_EQ(heights.front(), 5);
    EXPECT_EQ(heights.back(), 125);
    EXPECT_TRUE(form.ModeBoxShown());
    EXPECT_EQ(Slide(form), 1) << "the next tick ends the slide";
    EXPECT_EQ(form.DialogHeight(), TMultiSettingsForm::kOpenHeight);

    form.KindButtons[0]->click();
    EXPECT_TRUE(form.CooldownCheckBox->isEnabled());
    EXPECT_TRUE(form.BorgCheckBox->isEnabled());
    Slide(form);
    EXPECT_FALSE(form.ModeBoxShown());
    EXPECT_EQ(form.ModeBoxHeight(), 0);
    EXPECT_EQ(form.DialogHeight(), TMultiSettingsForm::kClosedHeight);
}

TEST_F(MultiSettingsFormTest, RowsComeInNumberOrderTickedAndOnlyTickedRowsAreChosen) {
    ports.ports = {Port("COM7", "/dev/ttyUSB0", "Ergo Adapter 7"), Port("COM1", "/dev/ttyS0"),
                   Port("COM3", "/dev/pts/4")};
    TMultiSettingsForm form(ports);
    ASSERT_EQ(form.SerialDrawTree->topLevelItemCount(), 3);
    EXPECT_EQ(form.SerialDrawTree->topLevelItem(0)->text(0), "COM1");
    EXPECT_EQ(form.SerialDrawTree->topLevelItem(1)->text(0), "COM3");
    EXPECT_EQ(form.SerialDrawTree->topLevelItem(2)->text(0), "COM7");
    EXPECT_EQ(form.SerialDrawTree->topLevelItem(2)->text(1), "/dev/ttyUSB0 (Ergo Adapter 7)");
    EXPECT_EQ(form.SerialDrawTree->currentItem(), form.SerialDrawTree->topLevelItem(2));
    EXPECT_TRUE(form.OkBitBtn->isEnabled());

    form.SerialDrawTree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    form.OkBitBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ChosenPorts(), (std::vector<std::string>{"COM1", "COM7"}));
    EXPECT_EQ(form.ChosenDevices(),
              (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0 (Ergo Adapter 7)"}));

    TMultiSettingsForm none(ports);
    for (int i = 0; i < 3; ++i) none.SerialDrawTree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    none.OkBitBtnClick();
    EXPECT_TRUE(none.ChosenPorts().empty());
    EXPECT_TRUE(none.ChosenDevices().empty());
}

TEST_F(MultiSettingsFormTest, NoPortLeavesOkDisabledAndARefreshFindsTheNewOnes) {
    TMultiSettingsForm form(ports);
    EXPECT_EQ(form.SerialDrawTree->topLevelItemCount(), 0);
    EXPECT_FALSE(form.OkBitBtn->isEnabled());
    ports.ports = {Port("COM5", "/dev/pts/9")};
    form.ManuallyRefresh->click();
    EXPECT_EQ(form.SerialDrawTree->topLevelItemCount(), 1);
    EXPECT_TRUE(form.OkBitBtn->isEnabled());
}

TEST_F(MultiSettingsFormTest, CancelStoresTheOptionsShownWhereAFreshLoadReadsThem) {
    settings.MakeSettingsDirectory();
    Settings::Instance().MultiProtocol = 0;
    TMultiSettingsForm form(ports);
    form.KindButtons[4]->click();
    form.BorgCheckBox->setChecked(false);
    form.CooldownCheckBox->setChecked(true);
    form.ViewCheckBox->setChecked(false);
    form.DelayUpDown->setValue(12);
    form.CancelBitBtn->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    const Settings& s = Settings::Instance();
    EXPECT_EQ(s.MultiProtocol, 4);
    EXPECT_FALSE(s.MultiBorg);
    EXPECT_TRUE(s.MultiCooldown) << "stored also while disabled";
    EXPECT_FALSE(s.MultiView);
    EXPECT_EQ(s.MultiStartDelay, 12);

    Settings fresh;
    ASSERT_TRUE(fresh.Load());
    EXPECT_EQ(fresh.MultiProtocol, 4);
    EXPECT_FALSE(fresh.MultiBorg);
    EXPECT_TRUE(fresh.MultiCooldown);
    EXPECT_FALSE(fresh.MultiView);
    EXPECT_EQ(fresh.MultiStartDelay, 12);
}

TEST_F(MultiSettingsFormTest, ScreenshotsWithTheModeBoxClosedAndOpenCutNoCaption) {
    ports.ports = {Port("COM5", "/dev/pts/9"), Port("COM6", "/dev/pts/10", "Simulated ergometer")};
    for (int kind : {1, 3}) {
        Settings::Instance().MultiProtocol = kind;
        TMultiSettingsForm form(ports);
        const std::string name = kind == 3 ? "multi-settings-open" : "multi-settings-closed";
        for (const auto& shot : widget_shots::ShootAtFontSizes(form, name, QSize(415, form.DialogHeight())))
            EXPECT_TRUE(shot.clipped.empty())
                << name << " " << shot.pointSize << " pt: " << shot.clipped.front();
        form.hide();
    }
}
