#pragma once
// The step machine behind a guided test window on the R10E/R20E ergometers.
// The window's clock raises one alarm at a time; each alarm is one step of
// the script, which does its work through the view and arms the next alarm.
// A script that ends the test stores its record and offers the analysis.
#include <functional>
#include <optional>
#include <string>

#include "data/IxoPerson.h"
#include "guided/GuidedView.h"

class CIxoBaseTest;
class CIxoBDataManager;

// What the test settings dialog chose for the run.
struct GuidedRunSettings {
    int rpm = 50;
    int maxHeartRate = 0;
};

class GuidedScript {
public:
    // Ready: Start starts the test. Finished: stored, the next click analyses.
    // Aborted: the window closes with nothing stored. SaveFailed: ended, not stored.
    enum class State { Ready, Running, Finished, SaveFailed, Aborted };
    enum class HeartRateCheck { Accepted, OutOfRange, NotInteger };

    static constexpr int kMaxHeartRate = 220;

    // The script keeps its own copy of `person`, so a reload in the main
    // window cannot pull it away during the test.
    GuidedScript(GuidedView& view, CIxoBDataManager& data, const CIxoPerson& person, GuidedRunSettings run);
    virtual ~GuidedScript() = default;
    GuidedScript(const GuidedScript&) = delete;
    GuidedScript& operator=(const GuidedScript&) = delete;

    void Start();
    // One alarm of the window's clock, with the alarm's own time.
    void Alarm(int minute, int second);
    // After SaveFailed: the same record stored again, as at the end; true once stored.
    bool StoreAgain();

    State GetState() const { return state_; }
    const CIxoPerson& Person() const { return person_; }
    const GuidedRunSettings& Run() const { return run_; }
    // The ID of the stored record; -1 before it is stored.
    virtual int StoredTestId() const = 0;

    // "mm:ss"; minutes keep growing past 99.
    static std::string ElapsedText(unsigned seconds);
    static HeartRateCheck CheckHeartRate(const std::string& text, int& value);
    // The keys an entry edit lets through: digits, backspace and '.'.
    static bool IsEntryKey(char key);
    // Every sex but exactly "M" counts as a woman's, as in every test.
    static bool IsMan(const CIxoPerson& person) { return person.Sex == "M"; }
    // The pendulum force in kp, two decimals.
    static std::string ForceText(double kp);

protected:
    virtual void StartTest() = 0;
    virtual void AlarmReached(int minute, int second) = 0;
    // Stops the timing: pictures, metronome lamp, countdown and clock.
    virtual void StopTest();

    // The heart-rate edit as an integer 0..220; otherwise the message, the
    // window closes and false.
    bool ReadHeartRate(int& value);
    // Ends the test with nothing stored: the window closes.
    void Abort();
    // The metronome stops, the test info is asked, the record filled by
    // `fill` and stored by `store`; the Analyze button only when it was stored.
    template <class Fill, class Store>
    void SaveResult(CIxoBaseTest& record, Fill fill, Store store) {
        AskAndFillCommon(record);
        fill();
        store_ = store;
        EndWithStore(store_());
    }
    std::string PendulumForceKpm(int kpmPerMinute) const;
    // An alarm's time in seconds, for scripts that switch on it.
    static constexpr int AlarmKey(int minute, int second) { return minute * 60 + second; }

    GuidedView& view_;
    CIxoBDataManager& data_;

private:
    void AskAndFillCommon(CIxoBaseTest& record);
    void EndWithStore(bool stored);

    CIxoPerson person_;
    GuidedRunSettings run_;
    State state_ = State::Ready;
    std::function<bool()> store_;
};
