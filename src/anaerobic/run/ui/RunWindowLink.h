#pragma once
#include <QObject>
#include <QPointer>
#include <QThread>
#include <utility>

#include "anaerobic/run/ui/ZorqRunWindowSink.h"

// The view's and user interface's hold on their run window: what they post is
// always queued, so it keeps its order per sending thread and never waits for
// the window; a call that arrives after the window is gone is dropped.
class RunWindowLink {
public:
    // The window open now (it may be none).
    RunWindowLink() : sink_(ZorqRunWindowSink::Open()), object_(sink_ ? sink_->SinkObject() : nullptr) {}

    // `handle` runs later on the GUI thread with the sink.
    template <class Handle>
    void Post(Handle handle) const {
        const QPointer<QObject> object = object_;
        if (!object) return;
        ZorqRunWindowSink* sink = sink_;
        QMetaObject::invokeMethod(
            object,
            [object, sink, handle = std::move(handle)] {
                if (object) handle(*sink);
            },
            Qt::QueuedConnection);
    }

    // On the GUI thread the handler runs now; from another thread it is posted.
    template <class Handle>
    void SendOrPost(Handle handle) const {
        if (OnWindowThread()) {
            if (object_) handle(*sink_);
        } else {
            Post(std::move(handle));
        }
    }

    // True on the window's thread, or when there is no window.
    bool OnWindowThread() const {
        const QPointer<QObject> object = object_;
        return !object || object->thread() == QThread::currentThread();
    }

    ZorqRunWindowSink* Sink() const { return object_ ? sink_ : nullptr; }

private:
    ZorqRunWindowSink* sink_;
    QPointer<QObject> object_;
};
