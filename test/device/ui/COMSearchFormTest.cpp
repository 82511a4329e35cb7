#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "device/ui/BikeSelectionForm.h"
#include "device/ui/COMSearchForm.h"
#include "device/ui/DeviceToolWindows.h"
#include "support/SimulatedPort.h"
#include "support/FakePortLister.h"
#include "support/ui/WidgetShots.h"

namespace {

class PortSearcher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml")); }

    static QStringList Rows(const TCOMSearchForm& form) {
        QStringList rows;
        for (int i = 0; i < form.SerialDrawTree->topLevelItemCount(); ++i) {
            auto* item = form.SerialDrawTree->topLevelItem(i);
            auto* radio = qobject_cast<QRadioButton*>(form.SerialDrawTree->itemWidget(item, 0));
            rows << (radio ? radio->text() : "?") + " | " + item->text(1);
        }
        return rows;
    }
    static int RunModal(TCOMSearchForm& form) {
        QTimer::singleShot(0, form.SaveButton, &QPushButton::click);
        return form.exec();
    }

    FakePortLister lister_{{NamedPort("COM12", "USB Serial C"), NamedPort("COM3", "USB Serial A"),
                            NamedPort("COM7", "USB Serial B")}};
};

}  // namespace

TEST_F(PortSearcher, ShowsThePresentPortsSortedWithTheFriendlyNameFirst) {
    TCOMSearchForm form(nullptr, Settings::Instance(), lister_);
    EXPECT_EQ(form.windowTitle(), "Serial Port Searcher");
    EXPECT_EQ(Rows(form), (QStringList{"COM3 | USB Serial A", "COM7 | USB Serial B", "COM12 | USB Serial C"}));
    const QHeaderView* header = form.SerialDrawTree->header();
    EXPECT_EQ(header->logicalIndex(0), 1) << "Friendly Name is shown first";
    EXPECT_EQ(form.SerialDrawTree->headerItem()->text(0), "Port");
    EXPECT_EQ(form.SerialDrawTree->headerItem()->text(1), "Friendly Name");
    EXPECT_EQ(form.PortNames().size(), 255u);
    EXPECT_EQ(form.PortNames()[6], "COM7 - USB Serial B");
}

TEST_F(PortSearcher, OkTakesTheTickedRow) {
    TCOMSearchForm form(nullptr, Settings::Instance(), lister_);
    ASSERT_TRUE(form.TickPort("COM3"));
    ASSERT_TRUE(form.TickPort("COM7"));  // radio buttons: the first is unticked again
    EXPECT_EQ(RunModal(form), QDialog::Accepted);
    EXPECT_EQ(form.SelectedPortText(), "COM7");
    EXPECT_EQ(form.SelectedPortNumber(), 7);
}

TEST_F(PortSearcher, OkWithoutATickedRowCancels) {
    FakePortLister none;
    TCOMSearchForm empty(nullptr, Settings::Instance(), none);
    EXPECT_EQ(empty.SerialDrawTree->topLevelItemCount(), 0);
    EXPECT_EQ(empty.PortNames()[0], "COM1");
    EXPECT_EQ(RunModal(empty), QDialog::Rejected);
    EXPECT_EQ(empty.SelectedPortNumber(), 0);

    TCOMSearchForm unticked(nullptr, Settings::Instance(), lister_);
    EXPECT_EQ(RunModal(unticked), QDialog::Rejected);
    EXPECT_EQ(unticked.SelectedPortText(), "");
}

TEST_F(PortSearcher, ScreenshotsShowEveryCaption) {
    TCOMSearchForm form(nullptr, Settings::Instance(), lister_);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "com-search-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

TEST_F(PortSearcher, BikePicturesCloseOnlyWithOk) {
    TBikeSelectionForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Tesval Bike Selection");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    form.show();
    form.reject();
    EXPECT_TRUE(form.isVisible()) << "Escape does not close it";
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "bike-selection-form", {801, 480}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    form.OKBitBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PortSearcher, TheSettingsDialogGetsTheNamesWithoutASearcherShown) {
    SimulatedPort port;  // COM5 present through the registry
    WindowContext context;
    context.showRun = false;
    context.portNumber = 3;
    EXPECT_EQ(ShowPortSearch(context), QDialog::Rejected);
    ASSERT_EQ(context.portNames.size(), 255u);
    EXPECT_EQ(context.portNames[4], "COM5") << "a pseudo-terminal has no name";
    EXPECT_EQ(context.portNumber, 3) << "no choice was made";
}
