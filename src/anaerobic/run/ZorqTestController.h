#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "anaerobic/link/ActiveBDReader.h"
#include "anaerobic/link/BikeDataLogger.h"
#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/BikeDataInterpreter.h"
#include "anaerobic/run/StartTimingTarget.h"
#include "anaerobic/run/TestObserver.h"
#include "anaerobic/run/TestStarter.h"
#include "anaerobic/run/TestUserInterface.h"
#include "anaerobic/run/TestView.h"
#include "anaerobic/run/ZorqTest.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"
#include "data/anaerobic/IxoTesvalZorqTestSettings.h"

class CIxoBDataManager;
class CIxoPerson;

// Kilograms as the grams a test stores.
double ZorqPersonWeightGrams(double kilograms);

// Runs one anaerobic test: one person, one protocol, one bout per brake
// weight. It builds and wires the run (bike link, reader thread, automatic
// start, logger, interpreter, the bout's state machine and the window's
// view and user interface), arms, times and stops bouts, turns each finished
// bout's logs into a bout record and stores the test after its last bout.
// A bout whose link is lost (the reader thread's watch) is interrupted: it is
// never analysed, and may be run again as after a stop.
//
// Built, called and deleted on the GUI thread; StartTiming also comes from the
// reader thread (the automatic start) and the end of a bout from the bout's
// timer. Controller and state machine share one re-entrant lock, held only
// for short steps: the end of a bout is queued to the GUI thread (the data
// manager lives there, and the test information dialog runs there), and the
// reader thread is joined outside the lock. Every call from the GUI thread
// first runs end-of-bout work still queued, as does the destructor, so a last
// bout is stored even when the window closes at once.
class ZorqTestController : public TestObserver {
public:
    // The run window must be open (registered) before: the view and user
    // interface bind to it when made. The person and data manager are not
    // owned; settings and protocol are copied, and the test refers to the data
    // manager's listed protocol of the same ID.
    ZorqTestController(CIxoPerson& person, int startType, const CIxoTesvalZorqTestSettings& settings,
                       const CIxoTesvalZorqProtocol& protocol, CIxoBDataManager& data);
    ~ZorqTestController() override;
    ZorqTestController(const ZorqTestController&) = delete;
    ZorqTestController& operator=(const ZorqTestController&) = delete;

    // Arms the first bout and starts reading the bike.
    bool StartBout();
    // Times the armed bout; the moment is kept as the bout's start even when
    // refused. A bout timer that cannot start is reported ("_TimerFailed") and
    // leaves the bout armed.
    bool StartTiming();
    // Ends the armed or running bout; the reader thread stops.
    bool Stop();
    // Arms the next bout, or the stopped one again.
    bool Restart();
    // After a Stop: asks whether to store the bouts done so far, and does.
    bool SaveIncomplete();
    // Whether the test's last store failed, so that only this controller holds it.
    bool Unstored();
    // Stores the test again as it was last asked to (the test information is
    // not asked again); true once stored, else the failure is told.
    bool StoreAgain();
    // Runs the test information dialog into the test.
    void AskTestInfo();
    // The end-of-bout work still waiting, if any. GUI thread.
    void RunQueuedWork();

    void OnStateChanged(int state) override;
    void OnTick(std::int16_t seconds) override;

    const CIxoTesvalZorqTest& Test() const { return test_; }
    // The data manager's copy of the stored test, or null before it was stored.
    CIxoTesvalZorqTest* StoredTest() const;
    ZorqTestState State() const { return machine_->State(); }

private:
    // The automatic start's way in.
    class StarterTarget : public StartTimingTarget {
    public:
        explicit StarterTarget(ZorqTestController& controller) : controller_(controller) {}
        void StartTiming() override { controller_.StartTiming(); }

    private:
        ZorqTestController& controller_;
    };

    bool AnalyseBout();
    // The test information, then the store.
    bool FinishTest();
    // Stores the test as it is (adds it, or rewrites the stored one); notes a failure.
    bool StoreTest();
    // The reader thread's word after every step.
    void OnLinkStep(bool lost);
    void RunQueuedWorkOnGuiThread();
    void Show(const std::string& text);
    void JoinStoppedReader();

    CIxoBDataManager& data_;
    CIxoPerson& person_;
    const CIxoTesvalZorqTestSettings settings_;
    const CIxoTesvalZorqProtocol protocol_;
    const int samplingVariable_;
    const bool autoStart_;
    const bool initiallyDown_;
    const std::thread::id guiThread_;

    CIxoTesvalZorqTest test_;
    int storedId_ = 0;
    bool unstored_ = false;
    double boutStart_ = 0;

    std::unique_ptr<TestView> view_;
    std::unique_ptr<TestUserInterface> userInterface_;
    std::unique_ptr<BikeDataReader> reader_;
    std::unique_ptr<ActiveBDReader> readerThread_;
    StarterTarget starterTarget_{*this};
    std::unique_ptr<TestStarter> starter_;
    std::unique_ptr<BikeDataLogger> logger_;
    std::unique_ptr<BikeDataInterpreter> interpreter_;
    std::recursive_mutex mutex_;
    std::unique_ptr<ZorqTest> machine_;

    // Guarded by the run's lock.
    bool boutEnded_ = false;
    bool readerStopRequested_ = false;
    // Written under the run's lock on the reader thread; read there without it.
    std::atomic<bool> linkLost_{false};
    // Read and cleared on the GUI thread only: queued work finds its controller gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
