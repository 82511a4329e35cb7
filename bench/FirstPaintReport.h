#pragma once
// Tells a waiting parent, on file descriptor 3, that a window finished its
// first paint, then ends the program. The word goes out from the event loop's
// next turn, once the whole frame (the window and every child) is drawn and
// flushed, not when the window's own paint event begins. It is one byte and
// then the CPU time the process took until then (every thread, user and
// system, in seconds as a double): on a machine others load, the CPU time of
// program and floor moves less than their wall times.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>
#include <cstring>

namespace bench {

inline constexpr int kFirstPaintFd = 3;
inline constexpr size_t kFirstPaintWordSize = 1 + sizeof(double);

class FirstPaintReport : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    const auto seconds = [](const timeval& t) {
                        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
                    };
                    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
                    char word[kFirstPaintWordSize] = {'!'};
                    std::memcpy(word + 1, &cpu, sizeof cpu);
                    if (write(kFirstPaintFd, word, sizeof word) != static_cast<ssize_t>(sizeof word))
                        std::_Exit(1);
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
