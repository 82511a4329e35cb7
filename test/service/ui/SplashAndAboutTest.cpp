/*
 * Checks the progress splash and the about box, neither of which needs an ergometer. The splash is
 * stepped by hand and its position read back; the about box is compared with the version the
 * program reports and with the addresses its links open. ScriptedServiceUi records those addresses
 * for comparison. Both windows are also drawn at two font sizes to find clipped captions.
 */
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ScriptedServiceUi.h"
#include "service/VersionInfo.h"
#include "service/ui/AboutBoxForm.h"
#include "service/ui/TesvalConnectionForm.h"
#include "support/ui/WidgetShots.h"

namespace {

TEST(TesvalConnectionForm, StepsUpToTheMaximumAndStaysThere) {
    TesvalConnectionForm splash("Searching for Tesval R30E/R60E ergometer...", 3, 0);
    EXPECT_EQ(splash.Position(), 0);
    // Five steps on a range of three: the last two leave the position at 3 instead of wrapping or
    // running past the end.
    for (int expected : {1, 2, 3, 3, 3}) {
        splash.Step();
        EXPECT_EQ(splash.Position(), expected);
    }
    // Widening the range keeps the position reached, so the next step goes from 3 to 4 and not
    // back to 1.
    splash.SetRange(10, 0);
    splash.SetText("Rebooting the ergometer...");
    splash.Step();
    EXPECT_EQ(splash.Position(), 4);
    EXPECT_EQ(splash.Maximum(), 10);
    EXPECT_EQ(splash.Text(), "Rebooting the ergometer...");
}

TEST(TesvalConnectionForm, CaptionsFitAtNineAndTwelvePoints) {
    TesvalConnectionForm splash(kReadingText, 13, 0);
    for (const auto& shot : widget_shots::ShootAtFontSizes(splash, "TesvalConnectionForm", QSize(300, 213)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

TEST(AboutBoxForm, ShowsTheBuildVersionWithoutPrefix) {
    AboutBoxForm about;
    const QString version = QString::fromStdString(ReadVersionString("FileVersion"));
    // Stops here if no version could be read, because two empty strings would match below and the
    // test would pass for nothing.
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(about.VersionText(), version);
    EXPECT_EQ(about.findChild<QLabel*>("Version")->text(), version);
    EXPECT_EQ(about.findChild<QLabel*>("ProductName")->text(), "Tesval R30E/R60E Service Program");
    EXPECT_EQ(about.windowTitle(), "About Tesval R30E/R60E Service Program");
}

TEST(AboutBoxForm, LinksOpenTheirWebPages) {
    ScriptedServiceUi ui;
    AboutBoxForm about;
    about.TesvalWwwLabelClick();
    about.IxoWwwLabelClick();
    ASSERT_EQ(ui.opened.size(), 2u);
    // The two links must differ, so wiring both labels to the same address fails here.
    EXPECT_NE(ui.opened[0], ui.opened[1]);
    // Each opened address must appear in the text of its own label, so the shown and the opened
    // address have to be changed together.
    EXPECT_TRUE(about.findChild<QLabel*>("TesvalWwwLabel")->text().contains(ui.opened[0].toString()));
    EXPECT_TRUE(about.findChild<QLabel*>("IxoWwwLabel")->text().contains(ui.opened[1].toString()));
}

TEST(AboutBoxForm, CaptionsFitAtNineAndTwelvePoints) {
    AboutBoxForm about;
    for (const auto& shot : widget_shots::ShootAtFontSizes(about, "AboutBoxForm", QSize(444, 205)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
