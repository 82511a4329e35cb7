#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "config/TextCtrl.h"
#include "app/ui/SelectionStatusPanel.h"
#include "support/TempDir.h"

namespace {

class SelectionStatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override { TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"); }

    std::vector<PanelItem> LayOut(const SelectionPanelState& state, int panelRight = 1000, int barWidth = 1000) {
        return LayOutSelectionPanel(state, QRect(112, 2, panelRight - 112, 26), QSize(barWidth, 30), metrics_);
    }
    static std::vector<int> Images(const std::vector<PanelItem>& items) {
        std::vector<int> images;
        for (const auto& p : items)
            if (p.image >= 0) images.push_back(p.image);
        return images;
    }
    static std::vector<QString> Texts(const std::vector<PanelItem>& items) {
        std::vector<QString> texts;
        for (const auto& p : items)
            if (p.image < 0) texts.push_back(p.text);
        return texts;
    }

    QFontMetrics metrics_{QApplication::font()};
};

}  // namespace

TEST_F(SelectionStatusPanelTest, SexImageFollowsTheSelectedPerson) {
    struct Case {
        bool personSelected;
        const char* sex;
        int image;
    } const cases[] = {{true, "M", kManImage}, {true, "F", kWomanImage}, {false, "", kWomanImage},
                       {true, "", kManImage}};
    for (const Case& c : cases) {
        SelectionPanelState state;
        state.personSelected = c.personSelected;
        state.sex = c.sex;
        EXPECT_EQ(Images(LayOut(state)),
                  (std::vector<int>{kGroupImage, c.image, kOfflineImage}))
            << c.personSelected << " " << c.sex;
    }
}

TEST_F(SelectionStatusPanelTest, DrawsGroupPersonAndTheErgometerFound) {
    SelectionPanelState state;
    state.groupText = "[RecycleBin]";
    state.personText = "Svensson Anna";
    state.online = true;
    state.deviceText = "R60E (COM5)";
    const auto items = LayOut(state, 900, 900);

    const QString recycleBin = QString::fromStdString(TextCtrl::Instance().GetText("MainBrowserForm", "_RecycleBin"));
    EXPECT_EQ(Texts(items), (std::vector<QString>{recycleBin, "Svensson Anna", "Online", "R60E (COM5)"}));
    EXPECT_EQ(Images(items), (std::vector<int>{kGroupImage, kWomanImage, kOnlineImage}));
    // The online part stands 200 pixels before the bar's right end, the device right after its disc.
    const PanelItem& online = items[4];
    EXPECT_EQ(online.text, "Online");
    EXPECT_EQ(online.rect.left(), 700);
    EXPECT_EQ(items[5].rect.left(), 700 + metrics_.horizontalAdvance("Online") + 2);
    EXPECT_EQ(items[6].rect.left(), 700 + metrics_.horizontalAdvance("Online") + 20);
}

TEST_F(SelectionStatusPanelTest, ALongGroupNameIsCutAndTheSexImageFollowsIt) {
    SelectionPanelState state;
    state.groupText = std::string(200, 'W');
    const auto items = LayOut(state);
    const PanelItem& group = items[1];
    EXPECT_EQ(group.rect.left(), 112 + 1 + 18);
    EXPECT_EQ(group.rect.width(), 160);
    EXPECT_TRUE(group.text.endsWith(QChar(0x2026))) << group.text.toStdString();
    EXPECT_EQ(items[2].rect.left(), group.rect.left() + 160);
}

TEST_F(SelectionStatusPanelTest, ABarNarrowerThanTheGroupPartLeavesOutPersonAndDevice) {
    SelectionPanelState state;
    state.groupText = "Runners";
    state.personText = "Svensson Anna";
    state.online = true;
    state.deviceText = "R60E (COM5)";
    const int groupEnd = 112 + 1 + 18 + metrics_.horizontalAdvance("Runners") + 16;
    EXPECT_EQ(Texts(LayOut(state, groupEnd - 1, groupEnd - 1)), std::vector<QString>{"Runners"});
    EXPECT_EQ(Texts(LayOut(state, groupEnd + 40, groupEnd + 40)).size(), 4u);
}
