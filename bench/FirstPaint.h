#pragma once
// Shows a window and runs the event loop until a widget of it has painted,
// for the benchmarks that time a window to its first paint.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>

namespace bench {

// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
    bool painted = false;
};

// Shows `window` at 1000 x 700 and runs the event loop until `watched` has painted.
inline void ShowUntilPainted(QWidget& window, QWidget& watched) {
    PaintWatch watch;
    watched.installEventFilter(&watch);
    window.resize(1000, 700);
    window.show();
    for (int turns = 0; !watch.painted; ++turns) {
        if (turns > 100'000) std::abort();
        QApplication::processEvents();
    }
    watched.removeEventFilter(&watch);
}

}  // namespace bench
