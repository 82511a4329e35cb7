#pragma once
// The widgets Tab stops at in a window as it shows now: its focus chain once
// round, keeping what Qt's own Tab handling would give focus to (takes Tab
// focus, shown within the window, enabled). A window's test checks with it
// that Tab passes its value fields by.
#include <QWidget>
#include <string>
#include <vector>

namespace tab_stops {

inline std::vector<QWidget*> TabStops(QWidget& window) {
    std::vector<QWidget*> stops;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isVisibleTo(&window) && w->isEnabled())
            stops.push_back(w);
    return stops;
}

// The names of the stops that are of type `Widget`.
template <class Widget>
std::vector<std::string> StopsOfType(QWidget& window) {
    std::vector<std::string> names;
    for (QWidget* w : TabStops(window))
        if (qobject_cast<Widget*>(w)) names.push_back(w->objectName().toStdString());
    return names;
}

}  // namespace tab_stops
