#pragma once
// Whether a dialog whose texts arrive once it is shown still shows every line
// whole and stays on the screen, at the font size a user picked and on the
// screens users have.
#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QRegularExpression>
#include <QWidget>
#include <string>
#include <vector>

#include "support/ui/WidgetShots.h"

namespace widget_shots {

// The available areas (less the task bar) of a common desktop and of a common laptop screen,
// and a small panel's, where a device path is wider than the screen at the test's font.
inline const std::vector<QRect>& ScreenAreas() {
    static const std::vector<QRect> areas{QRect(0, 0, 1280, 1024), QRect(0, 0, 1366, 768), QRect(0, 0, 800, 600)};
    return areas;
}

// A CP2102N adapter's by-id path, 98 characters, a word nothing may split unless it must.
inline const char* const kAdapterById =
    "/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_0123456789abcd-if00-port0";

// Words a label cannot break: wider than its label, they are cut at its edge.
inline std::vector<std::string> CutWords(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        const int room = label->contentsRect().width() - 2 * label->margin();
        for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            if (label->fontMetrics().horizontalAdvance(word) > room)
                cut.push_back(word.toStdString() + " needs " +
                              std::to_string(label->fontMetrics().horizontalAdvance(word)) + " of " +
                              Named(*label) + "'s " + std::to_string(room));
    }
    return cut;
}

// Widgets the window's edge cuts, squeezed below what its layout can give them.
inline std::vector<std::string> PastTheEdge(const QWidget& window) {
    std::vector<std::string> past;
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (child->isVisible() && !window.rect().contains(QRect(child->mapTo(&window, QPoint()), child->size())))
            past.push_back(Named(*child));
    return past;
}

inline std::vector<std::string> WhatIsNotWhole(const QWidget& window) {
    std::vector<std::string> faults = ClippedCaptions(window);
    for (std::vector<std::string> more : {CutWords(window), PastTheEdge(window)})
        faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

// What a screen reader reads for `widget`.
inline QString ScreenReaderName(QWidget& widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

inline std::string Described(const QRect& rect) {
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " +
           std::to_string(rect.x()) + "," + std::to_string(rect.y());
}

// Shows `window` centred in `area`, as it opens on a screen of that area; returns its frame's place.
inline QPoint ShownCentredIn(QWidget& window, const QRect& area) {
    window.show();
    QApplication::processEvents();
    const QSize frame = window.frameGeometry().size();
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    return window.frameGeometry().topLeft();
}

// How `window`, opened at `openedAt` and grown since, fails to stay within `area`
// by moving left or up as far as it must, and no further.
inline std::vector<std::string> OffTheArea(const QWidget& window, const QRect& area, QPoint openedAt) {
    std::vector<std::string> faults;
    const QRect frame = window.frameGeometry();
    if (!area.contains(frame)) faults.push_back(Described(frame) + " is not within " + Described(area));
    if (frame.x() > openedAt.x() || frame.y() > openedAt.y())
        faults.push_back("moved right or down to " + Described(frame));
    else if ((frame.x() < openedAt.x() && frame.right() != area.right() && frame.width() <= area.width()) ||
             (frame.y() < openedAt.y() && frame.bottom() != area.bottom() && frame.height() <= area.height()))
        faults.push_back("moved further than it must to " + Described(frame));
    return faults;
}

// Sets the font a user picked; the dialogs made after it take it.
class ScopedFontSize {
public:
    explicit ScopedFontSize(int pointSize) : original_(QApplication::font()) {
        QFont font = original_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ScopedFontSize() { QApplication::setFont(original_); }
    ScopedFontSize(const ScopedFontSize&) = delete;
    ScopedFontSize& operator=(const ScopedFontSize&) = delete;

private:
    QFont original_;
};

}  // namespace widget_shots
