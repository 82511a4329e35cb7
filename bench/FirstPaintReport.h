#pragma once
// Tells a waiting parent, on file descriptor 3, that a window finished its
// first paint, then ends the program. The word goes out from the event loop's
// next turn, once the whole frame (the window and every child) is drawn and
// flushed, not when the window's own paint event begins.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>

namespace bench {

inline constexpr int kFirstPaintFd = 3;

class FirstPaintReport : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    const char done = '!';
                    if (write(kFirstPaintFd, &done, 1) != 1) std::_Exit(1);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace bench
