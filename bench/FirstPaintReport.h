#pragma once
// Tells a waiting parent, on file descriptor 3, that a window finished its
// first paint, then ends the program; or, when the program showed a box
// instead, the box's text (ReportBoxToParent). The word goes out from the event loop's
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
#include <string>

namespace bench {

inline constexpr int kFirstPaintFd = 3;
inline constexpr size_t kFirstPaintWordSize = 1 + sizeof(double);
inline constexpr char kPaintedMark = '!';
inline constexpr char kBoxMark = '?';

// In the program's process: the text of the box it showed goes to the parent,
// and the program ends, since nothing would close the box.
[[noreturn]] inline void ReportBoxToParent(const std::string& text) {
    const std::string word = kBoxMark + text;
    if (write(kFirstPaintFd, word.data(), word.size()) != static_cast<ssize_t>(word.size())) std::_Exit(2);
    std::_Exit(1);
}

// In the parent, after the first `n` bytes `start` read from the child's `fd`:
// the text of the box the child reported, read to the child's end; "" when it reported none.
inline std::string BoxReported(int fd, const char* start, ssize_t n) {
    if (n <= 0 || start[0] != kBoxMark) return "";
    std::string text(start + 1, static_cast<size_t>(n) - 1);
    char more[4096];
    for (ssize_t got; (got = read(fd, more, sizeof more)) > 0;) text.append(more, static_cast<size_t>(got));
    return text;
}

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
                    char word[kFirstPaintWordSize] = {kPaintedMark};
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
