#pragma once
// Shows a window and runs the event loop until a widget of it has painted,
// for the benchmarks that time a window to its first paint.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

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

// Runs the event loop until every one of `watched` has painted.
inline void UntilPainted(std::initializer_list<QWidget*> watched) {
    std::vector<std::unique_ptr<PaintWatch>> watches;
    for (QWidget* w : watched) {
        watches.push_back(std::make_unique<PaintWatch>());
        w->installEventFilter(watches.back().get());
    }
    const auto allPainted = [&] {
        for (const auto& watch : watches)
            if (!watch->painted) return false;
        return true;
    };
    for (int turns = 0; !allPainted(); ++turns) {
        if (turns > 100'000) std::abort();
        QApplication::processEvents();
    }
    size_t i = 0;
    for (QWidget* w : watched) w->removeEventFilter(watches[i++].get());
}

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
