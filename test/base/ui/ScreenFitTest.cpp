#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "base/ui/ScreenFit.h"

namespace {

TEST(ScreenFit, AWindowMovesLeftOrUpOnlyAsFarAsItMustToStayWithinTheArea) {
    const QRect laptop(0, 0, 1366, 768);
    // A second screen right of the first, below a task bar.
    const QRect second(1366, 30, 1280, 994);
    const struct {
        const char* name;
        QRect frame;
        QRect area;
        QPoint expected;
    } cases[] = {
        {"within", QRect(100, 100, 600, 400), laptop, {100, 100}},
        {"past the right edge", QRect(900, 100, 600, 400), laptop, {766, 100}},
        {"past the bottom", QRect(100, 500, 600, 400), laptop, {100, 368}},
        {"past both", QRect(1000, 700, 600, 400), laptop, {766, 368}},
        {"wider and taller than the area", QRect(200, 100, 1500, 900), laptop, {0, 0}},
        {"past the second screen's edges", QRect(2400, 900, 600, 400), second, {2046, 624}},
        {"above and left of the second screen", QRect(1300, 0, 600, 400), second, {1366, 30}},
    };
    for (const auto& c : cases) EXPECT_EQ(screen_fit::TopLeftWithin(c.frame, c.area), c.expected) << c.name;
}

// The room is the width of a chosen part of the text, so where the lines must end is known
// whatever the font.
TEST(ScreenFit, BreaksOnlyALineWiderThanTheRoomAtItsSpacesAndAPathAfterItsSeparators) {
    const QFontMetrics metrics(QApplication::font());
    const struct {
        const char* name;
        QString text;
        QString roomFor;
        QString expected;
    } cases[] = {
        {"a line that fits", "COM3 (/dev/ttyUSB0) cannot-be_opened", "COM3 (/dev/ttyUSB0) cannot-be_opened",
         "COM3 (/dev/ttyUSB0) cannot-be_opened"},
        {"a longer line, at a space, its hyphened word whole", "Switch power off - by-id waiting",
         "Switch power off - by-id", "Switch power off - by-id\nwaiting"},
        {"a path wider than the room, after a slash or hyphen", "COM5 (/dev/serial/by-id/usb) denied",
         "COM5 (/dev/serial/by-", "COM5 (/dev/serial/by-\nid/usb) denied"},
        {"a path, after an underscore", "usb-Silicon_Labs_CP", "usb-Silicon_Labs_", "usb-Silicon_Labs_\nCP"},
        {"only the line that does not fit", "COM3 (/dev/ttyUSB0)\nCOM3 (/dev/ttyUSB0) refused\nCOM4",
         "COM3 (/dev/ttyUSB0)", "COM3 (/dev/ttyUSB0)\nCOM3 (/dev/ttyUSB0)\nrefused\nCOM4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screen_fit::BrokenToWidth(c.text, metrics, metrics.horizontalAdvance(c.roomFor)), c.expected)
            << c.name;
}

}  // namespace
