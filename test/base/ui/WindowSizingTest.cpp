#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "base/ui/WindowSizing.h"

namespace {

QSize AvailableScreenSize() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }

TEST(WindowSizing, AWindowOpensAtItsDesignSizeGrownWithTheFontAtLeastItsLayoutAndWithinTheScreen) {
    struct Case {
        const char* what;
        int pointSize;
        QSize design;
        QSize content;  // what the layout holds needs at least
        QSize expected;
    };
    const Case cases[] = {
        {"the design size", 8, {300, 200}, {50, 40}, {300, 200}},
        {"grown with the font", 12, {300, 200}, {50, 40}, {450, 300}},
        {"the layout's need", 8, {300, 200}, {420, 260}, {0, 0}},
        {"within the screen", 8, AvailableScreenSize() * 2, {50, 40}, AvailableScreenSize()},
    };
    for (const Case& c : cases) {
        QWidget window;
        QFont font = window.font();
        font.setPointSize(c.pointSize);
        window.setFont(font);
        auto* content = new QWidget(&window);
        content->setMinimumSize(c.content);
        (new QVBoxLayout(&window))->addWidget(content);
        OpenAtNeededSize(window, c.design);
        EXPECT_EQ(window.size(), c.design.boundedTo(AvailableScreenSize()))
            << c.what << ": the design size until shown";
        window.show();
        const QSize expected = c.expected.isEmpty() ? window.sizeHint() : c.expected;
        EXPECT_EQ(window.size(), expected) << c.what;
        EXPECT_GE(window.width(), window.minimumSizeHint().width()) << c.what;
    }
}

TEST(WindowSizing, TheLastDesignSizeCountsAndAWindowsOwnLargerSizeStays) {
    QFont designFont;
    designFont.setPointSize(8);
    QWidget derived;
    derived.setFont(designFont);
    (new QVBoxLayout(&derived))->addWidget(new QWidget(&derived));
    OpenAtNeededSize(derived, {300, 200});
    OpenAtNeededSize(derived, {320, 240});  // a derived window's own
    derived.show();
    EXPECT_EQ(derived.size(), QSize(320, 240));
    derived.hide();
    derived.resize(100, 100);
    derived.show();
    EXPECT_EQ(derived.size(), QSize(100, 100)) << "only the first show sizes the window";

    QWidget restored;
    restored.setFont(designFont);
    (new QVBoxLayout(&restored))->addWidget(new QWidget(&restored));
    OpenAtNeededSize(restored, {300, 200});
    restored.resize(500, 400);
    restored.show();
    EXPECT_EQ(restored.size(), QSize(500, 400));
}

}  // namespace
