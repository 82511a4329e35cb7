#include <gtest/gtest.h>

#include <QApplication>

#include "base/TextFormat.h"
#include "multi/ui/BarFixture.h"

using ShortMultiFormTest = BarFixture;

TEST_F(ShortMultiFormTest, MessageLinesFollowTheLayoutRule) {
    UseRows();
    AddErgometer("COM5");
    ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::WHO, 1, false)));
    auto& row = dynamic_cast<TShortMultiForm&>(BarBike(0).Panel());
    row.ClearSuggestion();
    row.ShowSuggestion(FormatText(Text("SingleMultiTestCtrl", "_WorkloadSuggestion"), {100, 150}));
    row.ShowSuggestion(FormatText(Text("SingleMultiTestCtrl", "_FinalHRLimits"), {120, 140}));
    EXPECT_EQ(row.Info1Label->text().toStdString(),
              Text("ShortMultiForm", "_WorkloadSuggestionShort") + ": 100 - 150 W");
    EXPECT_FALSE(row.Info2Label->text().isEmpty());
    EXPECT_FALSE(row.Info1Centred());
    EXPECT_EQ(row.Info2Top(), 28);

    row.ClearSuggestion();
    EXPECT_TRUE(row.Info1Label->text().isEmpty());
    EXPECT_FALSE(row.Info2Label->text().isEmpty()) << "the heart-rate line stays";
    EXPECT_EQ(row.Info2Top(), 14);

    row.ShowSuggestion(Text("SingleMultiTestCtrl", "_TestFailed"));
    EXPECT_EQ(row.Info1Label->text().toStdString(), Text("SingleMultiTestCtrl", "_TestFailed"));
    EXPECT_TRUE(row.Info2Label->text().isEmpty());
    EXPECT_TRUE(row.Info1Centred());
}

TEST_F(ShortMultiFormTest, WithoutBorgTheMessagesStartWhereTheBorgBoxWas) {
    UseRows();
    int withBorg = 0, borgWidth = 0;
    for (bool borg : {true, false}) {
        AddErgometer("COM5");
        MultiChoice choice = Choice(MultiTestKind::WHO, 1, false);
        choice.borg = borg;
        ASSERT_TRUE(RunUnderBar(choice));
        Bar().show();
        QApplication::processEvents();
        auto& row = dynamic_cast<TShortMultiForm&>(BarBike(0).Panel());
        QWidget* messages = row.findChild<QWidget*>("MessagePanel");
        ASSERT_NE(messages, nullptr);
        const int left = messages->mapTo(&row, QPoint(0, 0)).x();
        EXPECT_EQ(row.BorgPanel->isVisible(), borg);
        if (borg) {
            withBorg = left;
            borgWidth = row.BorgPanel->width();
        } else {
            EXPECT_EQ(left, withBorg - borgWidth);
        }
        delete barWindow.data();
    }
}

TEST_F(ShortMultiFormTest, OddRowsTakeTheAlternateColourWithDarkText) {
    UseRows();
    AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::WHO, 2, false)));
    auto& even = dynamic_cast<TShortMultiForm&>(BarBike(0).Panel());
    auto& odd = dynamic_cast<TShortMultiForm&>(BarBike(1).Panel());
    const QString light = QApplication::palette().color(QPalette::HighlightedText).name();
    EXPECT_FALSE(even.BackPanel->styleSheet().contains(light));
    EXPECT_TRUE(odd.BackPanel->styleSheet().contains("QFrame#TopPanel { background-color: " + light));
    EXPECT_TRUE(odd.BackPanel->styleSheet().contains("color: black"));
}
