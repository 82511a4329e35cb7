#pragma once
// Input as the window system delivers it: to a window's QWindow, where Qt drops
// a click on a window that a modal window blocks. A slot called, or a click
// sent to the widget itself, never meets that gate.
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Clicks the middle of `target` through its window; answers whether the click
// reached `target` or a widget inside it. What the click sets off (a modal
// window's whole exec()) runs before it returns.
inline bool ClickReaches(QWidget& target) {
    class Watch : public QObject {
    public:
        explicit Watch(QWidget& target) : target_(target) {}
        bool eventFilter(QObject* receiver, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (event->type() == QEvent::MouseButtonRelease && widget &&
                (widget == &target_ || target_.isAncestorOf(widget)))
                reached = true;
            return false;
        }
        bool reached = false;

    private:
        QWidget& target_;
    } watch(target);
    QWidget* window = target.window();
    const QPoint middle = target.mapTo(window, target.rect().center());
    qApp->installEventFilter(&watch);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, middle);
    qApp->removeEventFilter(&watch);
    return watch.reached;
}

// The last WindowBlocked or WindowUnblocked event a window got: Qt sends the
// first when a modal window starts blocking it, the second when none does any more.
class BlockingWatch : public QObject {
public:
    explicit BlockingWatch(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) ++blocked;
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
            last = event->type();
        return false;
    }
    int blocked = 0;
    QEvent::Type last = QEvent::None;
};
