/*
 * Checks that text colours are moved far enough from their background to be read, and no further.
 * ContrastRatio is pinned to known values first, because the later tests use it as their measure.
 * ReadableOn is then tried on pairs of colour and background, and SetReadableTextColour on a
 * label, both against a lowest ratio of 4.5.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <cmath>

#include "base/ui/ReadableColours.h"

namespace {

// The lighter luminance plus 0.05 is divided by the darker plus 0.05, so the order of the colours
// does not matter. White on black gives 1.05 / 0.05 = 21, and red with a luminance of 0.2126 on
// white gives 1.05 / 0.2626, about 4.0.
TEST(ReadableColours, ContrastRatioFollowsRelativeLuminance) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    for (const Case& c : {Case{Qt::black, Qt::white, 21.0}, Case{Qt::white, Qt::black, 21.0},
                          Case{QColor(0x77, 0x77, 0x77), Qt::white, 4.48}, Case{Qt::red, Qt::white, 4.0},
                          Case{Qt::blue, Qt::white, 8.59}, Case{QColor(0, 128, 0), Qt::white, 5.14},
                          Case{Qt::gray, Qt::gray, 1.0}})
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01)
            << c.a.name().toStdString() << " on " << c.b.name().toStdString();
}

TEST(ReadableColours, AColourIsMovedOnlyAsFarAsItsBackgroundNeedsAndKeepsItsHue) {
    const QColor light = Qt::white;
    const QColor dark(0x2a, 0x2a, 0x2a);
    const QColor mid(0x80, 0x80, 0x80);
    struct Case {
        QColor colour, background;
        bool unchanged;
    };
    // Whether a colour stays depends on the pair: blue on white has 8.59 and is kept, red on white
    // has 4.0 and must move.
    const Case cases[] = {
        {Qt::blue, light, true},          {QColor(0, 128, 0), light, true}, {Qt::red, light, false},
        {Qt::blue, dark, false},          {QColor(0, 128, 0), dark, false}, {QColor(200, 0, 0), dark, false},
        {QColor("teal"), dark, false},    {Qt::black, dark, false},         {Qt::white, dark, true},
        {QColor(0, 128, 64), mid, false}, {Qt::yellow, light, false},
    };
    for (const Case& c : cases) {
        const QColor readable = ReadableOn(c.colour, c.background);
        const std::string what = c.colour.name().toStdString() + " on " + c.background.name().toStdString();
        EXPECT_GE(ContrastRatio(readable, c.background), 4.5) << what;
        EXPECT_EQ(readable == c.colour, c.unchanged) << what << " gave " << readable.name().toStdString();
        if (c.unchanged) continue;
        // Lighter on a dark background, darker on a light one.
        const bool lighter = readable.lightness() > c.colour.lightness();
        // The middle grey 0x80 has a lightness of 128, which is not below the limit, so it counts
        // as light and the colour on it must get darker.
        EXPECT_EQ(lighter, c.background.lightness() < 128) << what;
        // Greys, black and white have no hue and report -1, so there is nothing to compare for
        // them. The three degrees leave room for rounding to whole colour channels.
        if (c.colour.hsvHue() >= 0 && readable.hsvHue() >= 0) {
            EXPECT_LE(std::abs(readable.hsvHue() - c.colour.hsvHue()), 3) << what << " keeps its hue";
        }
        // Together with the lower bound this leaves 4.5 to 5.0, so a jump straight to black or
        // white fails where a smaller move would do.
        EXPECT_LT(ContrastRatio(readable, c.background), 5.0) << what << " is not pushed further than needed";
    }
}

TEST(ReadableColours, ALabelDrawsItsColourReadablyOnItsOwnBackground) {
    for (const QColor background : {QColor(Qt::white), QColor(0x35, 0x35, 0x35)}) {
        QLabel label("120");
        QPalette palette = label.palette();
        // The background has to be in the palette before the text colour is set, since the colour
        // is fitted to it at that call. The red has a ratio of about 6 on white and about 2 on the
        // dark grey, so just the second case needs a change.
        palette.setColor(QPalette::Window, background);
        label.setPalette(palette);
        SetReadableTextColour(label, QColor(200, 0, 0));
        const QColor text = label.palette().color(QPalette::WindowText);
        EXPECT_GE(ContrastRatio(text, background), 4.5);
        EXPECT_EQ(text.hsvHue(), 0) << "still red";
    }
}

}  // namespace
