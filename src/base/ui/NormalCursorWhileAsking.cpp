/*
 * Empties the application's override cursor stack while an object lives and rebuilds it in the
 * destructor.
 */
#include "base/ui/NormalCursorWhileAsking.h"

#include <QDialog>
#include <QGuiApplication>

NormalCursorWhileAsking::NormalCursorWhileAsking() {
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
        setAside_.push_back(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

NormalCursorWhileAsking::~NormalCursorWhileAsking() {
    // What the answer left on would stand over the operation's own cursors.
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    // The innermost cursor was saved first, so pushing in reverse restores the nesting: saved {B,
    // A} goes back as A, then B.
    for (auto cursor = setAside_.rbegin(); cursor != setAside_.rend(); ++cursor)
        QGuiApplication::setOverrideCursor(*cursor);
}

int ExecWithNormalCursor(QDialog& dialog) {
    const NormalCursorWhileAsking asking;
    return dialog.exec();
}
