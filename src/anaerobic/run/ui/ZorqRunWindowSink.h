#pragma once
#include <string>

class QObject;

// The run window as the run's observers reach it: one handler per message
// the window takes (state, tick, data, test information, info line, message
// box, the link's state). Handlers run on the GUI thread only. The window that
// implements it registers itself as the open one before it builds the test
// controller; the view and user interface made then stay bound to it.
class ZorqRunWindowSink {
public:
    virtual ~ZorqRunWindowSink() = default;

    // The window itself: queued calls travel through it, and deleting it
    // drops those still waiting.
    virtual QObject* SinkObject() = 0;

    virtual void OnStateMessage(int state) = 0;
    virtual void OnTickMessage(int seconds) = 0;
    // The values as the window takes them: the low 16 bits, signed.
    virtual void OnDataMessage(int cadence, int heartRate) = 0;
    // Runs the test information dialog; true when it ran.
    virtual bool OnAskInfoMessage(std::string& supervisor, std::string& information) = 0;
    virtual void OnInfoLineMessage(const std::string& text) = 0;
    // An information box with the application's title.
    virtual void OnMessageBoxMessage(const std::string& text) = 0;
    // The link to the bike is lost (true) or back (false).
    virtual void OnLinkMessage(bool lost) = 0;

    // The open run window; null when none is open. GUI thread only.
    static ZorqRunWindowSink* Open();
    static void SetOpen(ZorqRunWindowSink* sink);
};
