#pragma once
// The protocol selection window's port test: the configured port read on the
// run's own reader thread, with an interpreter for the live cadence. The
// window only looks at what came, so it never blocks on the port.
#include <atomic>
#include <memory>
#include <string>

#include "anaerobic/link/BikeObserver.h"
#include "anaerobic/run/TestView.h"

class ActiveBDReader;
class ActiveObjectManager;
class BikeDataInterpreter;
class BikeDataReader;

class ZorqPortProbe {
public:
    // Opens the configured port (the system factory's bike link) and starts reading it.
    explicit ZorqPortProbe(int samplingVariable);
    // Stops and joins the reader thread, then closes the port.
    ~ZorqPortProbe();
    ZorqPortProbe(const ZorqPortProbe&) = delete;
    ZorqPortProbe& operator=(const ZorqPortProbe&) = delete;

    // "<cadence> RPM" when packets came since the last look, else "- - -".
    std::string TakeStatus();

private:
    // Counts the packets and keeps the interpreter's last cadence; both are
    // written on the reader thread and read on the window's.
    class Watch : public TestView, public BikeObserver {
    public:
        void OnStateChanged(int) override {}
        void OnTick(std::int16_t) override {}
        void OnData(int cadence, int) override { cadence_ = cadence; }
        void ShowInfo(const std::string&) override {}
        void ShowMessage(const std::string&) override {}
        void OnPulse(int) override { ++packets_; }
        void OnBeat(int) override { ++packets_; }
        void OnEvent(int) override { ++packets_; }

        std::atomic<int> cadence_{0};
        std::atomic<unsigned> packets_{0};
    };

    Watch watch_;
    unsigned seenPackets_ = 0;
    std::unique_ptr<BikeDataReader> reader_;
    std::unique_ptr<BikeDataInterpreter> interpreter_;
    std::unique_ptr<ActiveObjectManager> threads_;
    std::unique_ptr<ActiveBDReader> readerThread_;
};
