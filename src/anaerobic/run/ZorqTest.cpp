/*
 * Runs one bout as a state machine whose lock is held through each operation, the observers'
 * reactions included, so an observer that calls back in needs that lock to be re-entrant. Start
 * sets the timer going, its task then calls Tick, and Tick ends the bout at its duration; Stop and
 * Interrupt share End. The logger is switched before the observers hear of a change.
 */
#include "anaerobic/run/ZorqTest.h"

#include "anaerobic/link/BikeDataLogger.h"
#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/run/TestTickingTask.h"
#include "anaerobic/runframe/Lock.h"

void TestTickingTask::Run() { test_.Tick(); }

ZorqTest::ZorqTest(BikeDataLogger& logger, bool autoStart, Mutex& runMutex)
    : logger_(logger),
      autoStart_(autoStart),
      mutex_(runMutex),
      timer_(SystemFactory::Instance().CreateTimer(std::make_unique<TestTickingTask>(*this), kTickMs)) {
    Reset();
}

ZorqTest::~ZorqTest() {
    timer_->Stop();
    // Waits for a tick under way while everything it touches still lives.
    timer_.reset();
}

bool ZorqTest::Arm() {
    Lock lock(mutex_);
    if (state_ != Ready) return false;
    logger_.Arm(autoStart_);
    state_ = Armed;
    NotifyState();
    return true;
}

bool ZorqTest::Start() {
    Lock lock(mutex_);
    if (state_ != Armed) return false;
    if (!autoStart_) logger_.MarkManualStart();
    // Comes before the state change: a timer that throws here leaves the bout Armed, and nobody is
    // told that it runs.
    timer_->Start();
    state_ = Running;
    NotifyState();
    // Tells 0 at once; the first timed tick, a second later, tells 1.
    NotifyTick();
    return true;
}

bool ZorqTest::Stop() { return End(Stopped); }

bool ZorqTest::Interrupt() { return End(Interrupted); }

bool ZorqTest::End(ZorqTestState how) {
    Lock lock(mutex_);
    if (state_ != Armed && state_ != Running) return false;
    logger_.Stop();
    timer_->Stop();
    state_ = how;
    NotifyState();
    return true;
}

bool ZorqTest::Reset() {
    Lock lock(mutex_);
    if (state_ == Armed || state_ == Running) return false;
    ticks_ = 0;
    logger_.Clear();
    state_ = Ready;
    NotifyState();
    return true;
}

bool ZorqTest::SetDuration(std::int16_t seconds) {
    Lock lock(mutex_);
    // Never while running, so the ticks cannot pass the duration.
    if (state_ == Running || seconds < 1 || seconds > kMaxDuration) return false;
    duration_ = seconds;
    return true;
}

void ZorqTest::Attach(TestObserver& observer) {
    Lock lock(mutex_);
    observers_.push_back(&observer);
}

void ZorqTest::Detach(TestObserver& observer) {
    Lock lock(mutex_);
    std::erase(observers_, &observer);
}

void ZorqTest::Tick() {
    Lock lock(mutex_);
    // A tick that waited for the lock while the bout was being ended gets here late and must not
    // count.
    if (state_ != Running) return;
    ++ticks_;
    NotifyTick();
    // With a duration of 30, tick 30 is told first and then ends the bout.
    if (ticks_ < duration_) return;
    logger_.Stop();
    timer_->Stop();
    state_ = Finished;
    NotifyState();
}

ZorqTestState ZorqTest::State() const {
    Lock lock(mutex_);
    return state_;
}

std::int16_t ZorqTest::Duration() const {
    Lock lock(mutex_);
    return duration_;
}

std::int16_t ZorqTest::Ticks() const {
    Lock lock(mutex_);
    return ticks_;
}

// Each walk goes over a copy of the list, so an observer that attaches,
// detaches or causes a nested walk cannot end or skip this one.
void ZorqTest::NotifyState() {
    const std::vector<TestObserver*> observers = observers_;
    for (TestObserver* observer : observers) observer->OnStateChanged(state_);
}

void ZorqTest::NotifyTick() {
    const std::vector<TestObserver*> observers = observers_;
    // Kept apart from ticks_, which a nested Stop and Reset would set to 0, so the whole walk
    // tells the same second.
    const std::int16_t ticks = ticks_;
    for (TestObserver* observer : observers) observer->OnTick(ticks);
}
