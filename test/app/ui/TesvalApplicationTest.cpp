/*
 * Checks that an exception thrown while an event is delivered ends in the handler given to Deliver
 * and can be turned into a text, and that a quiet event leaves the handler alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <new>

#include "app/ui/TesvalApplication.h"

namespace {

// Throws from its event handler, as a slot does when its event is delivered.
class ThrowingObject : public QObject {
public:
    // Must be set before a User event arrives, since calling an empty std::function throws an
    // exception of its own.
    std::function<void()> thrower;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) thrower();
        return QObject::event(e);
    }
};

}  // namespace

TEST(TesvalApplication, AnExceptionLeavingAnEventHandlerReachesTheHandler) {
    struct Case {
        std::function<void()> thrower;
        std::string message;
    } const cases[] = {
        {[] { throw std::runtime_error("slot failed"); }, "slot failed"},
        {[] { throw std::bad_alloc(); }, std::bad_alloc().what()},
        {[] { throw 42; }, "Unknown exception"},
    };
    for (const Case& c : cases) {
        ThrowingObject target;
        target.thrower = c.thrower;
        std::vector<std::string> handled;
        QEvent event(QEvent::User);
        // Deliver answers false after an exception. The thrown int is no std::exception and has no
        // text to give, hence the fixed message expected for it.
        const bool delivered = TesvalApplication::Deliver(
            [&] { return QApplication::instance()->notify(&target, &event); },
            [&](std::exception_ptr e) { handled.push_back(TesvalApplication::Message(e)); });
        EXPECT_FALSE(delivered);
        EXPECT_EQ(handled, std::vector<std::string>{c.message});
    }

    ThrowingObject quiet;
    quiet.thrower = [] {};
    QEvent event(QEvent::User);
    int calls = 0;
    TesvalApplication::Deliver([&] { return QApplication::instance()->notify(&quiet, &event); },
                               [&](std::exception_ptr) { ++calls; });
    EXPECT_EQ(calls, 0);
}
