/*
 * Breaks text and places windows so that a dialog stays inside a given screen area. ShowWithin
 * works out the label's room, breaks the text to it and sets the label; MoveWithin then shifts a
 * window that has grown past an edge. The two are independent, so the caller runs both.
 */
#include "base/ui/ScreenFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace {

// A device path's pieces, each ending after the "/", "-" or "_" where a line may end.
QStringList PathPieces(const QString& word) {
    // "/dev/disk/by-id" gives "/", "dev/", "disk/", "by-" and "id"; joined again they are the same
    // word.
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype at = 0; at < word.size(); ++at)
        if (word.at(at) == '/' || word.at(at) == '-' || word.at(at) == '_') {
            pieces << word.mid(from, at + 1 - from);
            from = at + 1;
        }
    if (from < word.size()) pieces << word.mid(from);
    return pieces;
}

// Fills lines greedily: a piece joins the current line while it fits, otherwise it starts the next
// one.
void BreakLine(const QString& line, const QFontMetrics& metrics, int width, QStringList& lines) {
    QString current;
    bool lineStarted = false;
    for (const QString& word : line.split(' ')) {
        const QStringList pieces =
            metrics.horizontalAdvance(word) > width ? PathPieces(word) : QStringList{word};
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // Only a word's first piece is preceded by a space, so a path's pieces join without
            // gaps. At a break that space is dropped.
            const QString joined = current + (lineStarted && i == 0 ? " " : "") + pieces[i];
            // A piece that is itself wider than the width is not cut and sticks out on its line.
            if (!current.isEmpty() && metrics.horizontalAdvance(joined) > width) {
                lines << current;
                current = pieces[i];
            } else {
                current = joined;
            }
            lineStarted = true;
        }
    }
    lines << current;
}

}  // namespace

namespace screen_fit {

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// With an area from 0 to 1919, a frame 600 wide at 1500 moves to 1919 + 1 - 600 = 1320. One 2000
// wide would get -80, and the outer max makes that 0. The 1 is needed because right() is the last
// pixel inside.
QPoint TopLeftWithin(const QRect& frame, const QRect& area) {
    return {std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
            std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()))};
}

void MoveWithin(QWidget& window, const QRect& area) {
    // move() places the frame's corner, so the frame's rectangle is compared, not the inner one.
    const QRect frame = window.frameGeometry();
    const QPoint within = TopLeftWithin(frame, area);
    if (within != frame.topLeft()) window.move(within);
}

QString BrokenToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        if (metrics.horizontalAdvance(line) <= width)
            lines << line;
        else
            BreakLine(line, metrics, width, lines);
    }
    return lines.join('\n');
}

int LabelRoomWithin(const QWidget& window, const QRect& area) {
    const QMargins margins = window.layout() ? window.layout()->contentsMargins() : QMargins();
    // The difference is the left and right window borders together: an area of 1024 less 8 for
    // borders and margins of 9 and 9 leaves 998.
    const int frame = window.frameGeometry().width() - window.width();
    return area.width() - frame - margins.left() - margins.right();
}

void ShowWithin(QLabel& label, const QWidget& window, const QString& text, const QRect& area) {
    label.setText(BrokenToWidth(text, label.fontMetrics(), LabelRoomWithin(window, area)));
    label.setAccessibleName(text);
}

}  // namespace screen_fit
