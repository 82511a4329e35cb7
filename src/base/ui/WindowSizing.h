#pragma once
// The size a window opens at: its design size (laid out for an 8-pt font)
// grown with the font, never smaller than its layout needs, and within the
// screen it opens on.
#include <QSize>

class QTreeView;
class QWidget;

// What `window` needs now for `designSize`, as described above.
QSize NeededWindowSize(const QWidget& window, QSize designSize);

// Gives `window` its needed size when it is first shown, once every part is
// built (derived windows add theirs after the base sets the design size); a
// later call replaces the design size. A larger size set before then stays.
void OpenAtNeededSize(QWidget& window, QSize designSize);

// Keeps every column of `list` as wide as its header and cell texts need at
// the list's font (a stretched last column may be wider), and the list at
// least as wide as its columns and a scroll bar (and `designWidth`), as its
// texts and font change.
void KeepColumnsWhole(QTreeView& list, int designWidth = 0);
