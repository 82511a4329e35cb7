#pragma once
// A run window as a recorder: every message it takes is kept as a line
// ("state 2", "tick 7", "data 112 0", "ask", "info TEXT", "message TEXT",
// "link lost", "link back")
// with whether it ran on the GUI thread. It is the open run window for its
// lifetime, so views and user interfaces made meanwhile bind to it.
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <string>
#include <vector>

#include "anaerobic/run/ui/ZorqRunWindowSink.h"

class RecordingRunWindowSink : public QObject, public ZorqRunWindowSink {
public:
    RecordingRunWindowSink() : previous_(ZorqRunWindowSink::Open()) { ZorqRunWindowSink::SetOpen(this); }
    ~RecordingRunWindowSink() override { ZorqRunWindowSink::SetOpen(previous_); }

    QObject* SinkObject() override { return this; }
    void OnStateMessage(int state) override { Record("state " + std::to_string(state)); }
    void OnTickMessage(int seconds) override { Record("tick " + std::to_string(seconds)); }
    void OnDataMessage(int cadence, int heartRate) override {
        Record("data " + std::to_string(cadence) + " " + std::to_string(heartRate));
    }
    bool OnAskInfoMessage(std::string& supervisor, std::string& information) override {
        Record("ask");
        supervisor = answerSupervisor;
        information = answerInformation;
        return true;
    }
    void OnInfoLineMessage(const std::string& text) override { Record("info " + text); }
    void OnMessageBoxMessage(const std::string& text) override { Record("message " + text); }
    void OnLinkMessage(bool lost) override { Record(lost ? "link lost" : "link back"); }

    // Handled so far, in order. Read on the GUI thread.
    std::vector<std::string> lines;
    // Whether every message ran on the GUI thread.
    bool allOnGuiThread = true;
    std::string answerSupervisor, answerInformation;

private:
    void Record(std::string line) {
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        lines.push_back(std::move(line));
    }

    ZorqRunWindowSink* previous_;
};
