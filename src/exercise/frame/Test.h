#pragma once
// The engine of one aerobic test running on one ergometer. It turns the run
// window's 500 ms tick into one-second samples and carries the messages of the
// test kind to its window. Each kind supplies its protocol through
// BeginProtocol, StepSecond, GetFinalStatus and IsInCooldown. Everything runs
// on the main thread, except the ergometer search before the start.
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/Bike.h"
#include "device/PortOpening.h"
#include "exercise/frame/TestDecisions.h"
#include "exercise/frame/TestMessageCode.h"

class Test {
public:
    // Thrown by Start when no ergometer can be had; `opening` says whether the
    // system refused the port.
    struct EConnectFailed : std::runtime_error {
        explicit EConnectFailed(PortOpening how = {})
            : std::runtime_error(how.RefusalOr("No ergometer answered when the test started.")),
              opening(std::move(how)) {}
        PortOpening opening;
    };

    // What the ergometer is left at when a test ends or its window closes.
    static constexpr unsigned kRestingWatts = 50;

    // Where the test gets its ergometer: (must connect, port name) -> the
    // ergometer or none, and how the port's opening ended. Called from a
    // worker thread before the start.
    using BikeSource = std::function<PortLink<Bike>(bool mustConnect, const std::string& portName)>;

    // portName is "COM" + number; an empty source means the program's factory.
    Test(const std::string& portName, int rpmRef, bool cooldown, BikeSource bikes = {});
    Test(const Test&) = delete;
    Test& operator=(const Test&) = delete;

    // Connects (asking the user about an ergometer in its special command mode)
    // and begins the protocol. Throws EConnectFailed without an ergometer;
    // false when already started or the kind refuses.
    virtual bool Start();
    virtual void StopByUser();
    // Before each tick: takes the ergometer's latest reading for it. False
    // while a running test has none (the ergometer has not read yet after the
    // start, or its link failed): such a tick would count nothing, so the
    // window holds its clock with the test's. The first second of a run is
    // thus the first reading. A test that is not running is always ready.
    bool ReadyForTick();
    // The running test's ergometer link is lost (see Bike::IsLinkLost).
    bool IsLinkLost() const { return bike_ && bike_->IsLinkLost(); }
    // One tick; counts a second only on a reading (taken here when the window did not).
    virtual TestParams::TickResult Tick();
    // Live readings before the start, polled every 100 ms with the connected
    // state of the last call. Returns at once: an ergometer search runs on a
    // worker, one at a time, and its result is taken over by a later call.
    virtual void ReturnHrRpm(bool wasConnected, int& heartRate, int& rpm);
    virtual int GetCurrentLevel() { return currentLevel_; }
    virtual std::uint32_t GetStepStart() { return stepStart_; }
    virtual bool IsProtocolFinished() { return protocolFinished_; }
    // An ergometer answered, and its link is not lost.
    virtual bool IsConnected() { return connected_ && !IsLinkLost(); }
    virtual int GetLookAhead() { return lookAhead_; }
    virtual std::uint32_t GetStepDuration() { return stepDuration_; }
    virtual bool IsInCooldown() = 0;
    // The ergometer the test holds, or null; for the window's servo-state question.
    Bike* Ergometer() const { return bike_.get(); }
    // The cadence sent to the ergometer at the next Start.
    void SetRpmRef(int rpm) { rpmRef_ = rpm; }
    // Where the kind takes its cool-down and automatic-control choices from;
    // the settings unless set.
    void SetDecisions(const TestDecisions& decisions) { decisions_ = decisions; }
    // Leaves the ergometer at 50 W.
    virtual ~Test();

    // The heart rate of the last 15 seconds (StageHeartRate: the mean of
    // those that read one); none before second 15 and while fewer than 10 of
    // them read a heart rate. Every kind takes its stage, level, steady-state
    // and minute heart rates from it.
    std::optional<int> GetMeanHeartRate() const;
    // The same as a message value or a stored Rate column: 0 for none.
    int MeanHeartRateOrZero() const { return GetMeanHeartRate().value_or(0); }
    // Initial sample included.
    std::vector<TestParams::TestData> GetSamples() const { return samples_; }

protected:
    virtual bool BeginProtocol() = 0;
    // One second of the protocol, right after the new sample was appended;
    // true when the test is over.
    virtual bool StepSecond() = 0;
    virtual TestParams::Message GetFinalStatus() = 0;

    void PushMessage(std::int32_t code, std::int32_t value) { queue_.push_back({code, value}); }
    // Makes `sample` the displayed one and its second the test's second counter.
    void SetCurrentSample(const TestParams::TestData& sample);
    Bike* GetBike() const { return bike_.get(); }
    // Fills heart rate, power, rpm and force from the reading taken for this tick.
    void ReadSample(TestParams::TestData& sample) const;

    // One per elapsed second, index = second, starting with an all-zero sample.
    std::vector<TestParams::TestData> samples_;
    // Its second is the test's second counter; it holds the last one-second sample.
    TestParams::TestData building_{};
    // Protocol-step values of the kinds with stepped protocols.
    int currentLevel_ = 0;
    std::uint32_t stepStart_ = 0;
    bool protocolFinished_ = false;
    int lookAhead_ = 0;
    std::uint32_t stepDuration_ = 0;
    const bool cooldown_;
    TestDecisions decisions_;
    bool stoppedByUser_ = false;
    const int steadyStateTolerance_ = 4;  // bpm

private:
    void StartSearch();
    void TakeSearchResult();

    TestParams::TestData current_{};
    TestParams::Message outgoing_{};
    std::deque<TestParams::Message> queue_;
    const std::string portName_;
    BikeSource bikes_;
    std::unique_ptr<Bike> bike_;
    std::future<std::unique_ptr<Bike>> search_;
    int rpmRef_;
    bool started_ = false;
    bool over_ = false;
    bool readerTried_ = false;
    bool connected_ = false;
    bool displayHalf_ = false;
    Bike::Reading reading_{};  // taken for the next tick
    bool readingTaken_ = false;
    bool firstReadingShown_ = false;
};
