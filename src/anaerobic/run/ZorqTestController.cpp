#include "anaerobic/run/ZorqTestController.h"

#include <cmath>
#include <vector>

#include "anaerobic/link/BikeDataFormatter.h"
#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/run/ZorqRunDisplay.h"
#include "base/DateTime.h"
#include "base/UserPrompts.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"

namespace {

constexpr int kManualStartType = 3;
constexpr int kCadenceStartType = 2;

CIxoTesvalZorqProtocol* ListedProtocol(CIxoBDataManager& data, int id) {
    for (CIxoTesvalZorqProtocol& listed : data.ZorqProtocols())
        if (listed.ID == id) return &listed;
    return nullptr;
}

}  // namespace

// Kilograms to the grams a test stores: a product just below a whole 100 g
// (72.3 kg gives 72299.99...) is the whole 100 g it stood for.
double ZorqPersonWeightGrams(double kilograms) {
    auto grams = static_cast<std::int64_t>(std::trunc(kilograms * 1000.0));
    if ((grams + 1) % 100 == 0) ++grams;
    return static_cast<double>(grams);
}

ZorqTestController::ZorqTestController(CIxoPerson& person, int startType,
                                       const CIxoTesvalZorqTestSettings& settings,
                                       const CIxoTesvalZorqProtocol& protocol, CIxoBDataManager& data)
    : data_(data),
      person_(person),
      settings_(settings),
      protocol_(protocol),
      samplingVariable_(Settings::Instance().SamplingVariable),
      autoStart_(startType >= 0 && startType != kManualStartType),
      initiallyDown_(startType == kManualStartType),
      guiThread_(std::this_thread::get_id()) {
    SystemFactory& factory = SystemFactory::Instance();
    view_ = factory.CreateTestView();
    userInterface_ = factory.CreateTestUserInterface();
    reader_ = std::make_unique<BikeDataReader>(factory.CreateBikeInterface());
    readerThread_ = std::make_unique<ActiveBDReader>(
        *reader_, [this](bool lost) { OnLinkStep(lost); }, factory.Clock());
    const int threshold = protocol_.StartType == kCadenceStartType ? protocol_.RPMForAutoStart : startType;
    starter_ = std::make_unique<TestStarter>(starterTarget_, reader_->Link(), threshold, samplingVariable_);
    logger_ = std::make_unique<BikeDataLogger>();
    interpreter_ = std::make_unique<BikeDataInterpreter>(*view_, samplingVariable_);
    machine_ = std::make_unique<ZorqTest>(*logger_, autoStart_, mutex_);

    // The window hears of every state before the controller reacts to it.
    machine_->Attach(*view_);
    machine_->Attach(*userInterface_);
    machine_->Attach(*this);
    // The start is decided before the packet that caused it is logged.
    reader_->Attach(*starter_);
    reader_->Attach(*logger_);
    reader_->Attach(*interpreter_);

    machine_->Reset();
    machine_->SetDuration(static_cast<std::int16_t>(protocol_.WorkTime));
    test_.SetCreated(DateTime::Now());
}

ZorqTestController::~ZorqTestController() {
    RunQueuedWork();
    *alive_ = false;
    readerThread_->Stop();
    // A reader that outlived its stop is joined here: it may still tell the
    // controller of its link under the run's lock, which everything below tears down.
    readerThread_.reset();
    machine_->Detach(*view_);
    machine_->Detach(*userInterface_);
    machine_->Detach(*this);
    // Stops the bout's timer and waits for a tick under way, which may still
    // tell the view; the view goes after it.
    machine_.reset();
    reader_->Detach(*starter_);
    reader_->Detach(*logger_);
    reader_->Detach(*interpreter_);
}

bool ZorqTestController::StartBout() {
    RunQueuedWork();
    {
        std::scoped_lock lock(mutex_);
        if (!machine_->Arm()) return false;
        if (autoStart_ || initiallyDown_) starter_->Arm();
    }
    JoinStoppedReader();
    readerThread_->Launch();
    return true;
}

bool ZorqTestController::StartTiming() {
    if (std::this_thread::get_id() == guiThread_) RunQueuedWork();
    try {
        std::scoped_lock lock(mutex_);
        boutStart_ = DateTime::Now();
        return machine_->Start();
    } catch (const Timer::ETimerInitError&) {
        // Neither the reader thread nor the program may end on it: the bout
        // stays armed and can be started again. Told without the lock, since
        // on the GUI thread the box waits for the user.
        Show(TextCtrl::Instance().GetText("testcontroller", "_TimerFailed"));
        return false;
    }
}

bool ZorqTestController::Stop() {
    RunQueuedWork();
    bool stopped = false;
    {
        std::scoped_lock lock(mutex_);
        stopped = machine_->Stop();
    }
    // The reader thread may be waiting for the lock: joined only without it.
    JoinStoppedReader();
    return stopped;
}

bool ZorqTestController::Restart() {
    RunQueuedWork();
    {
        std::scoped_lock lock(mutex_);
        if (!machine_->Reset()) return false;
        if (autoStart_ || initiallyDown_) starter_->Arm();
        machine_->Arm();
    }
    JoinStoppedReader();
    readerThread_->Launch();
    return true;
}

void ZorqTestController::JoinStoppedReader() {
    {
        std::scoped_lock lock(mutex_);
        if (!readerStopRequested_) return;
        readerStopRequested_ = false;
    }
    readerThread_->Stop();
}

bool ZorqTestController::SaveIncomplete() {
    RunQueuedWork();
    if (test_.BoutCount() == 0) return false;
    if (!UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("testcontroller", "_SaveIncomplete"),
                                          false, PromptIcon::Question))
        return false;
    if (FinishTest()) return true;
    Show(TextCtrl::Instance().GetText("testcontroller", "_TestSaveFailed"));
    return false;
}

void ZorqTestController::AskTestInfo() {
    std::string supervisor = test_.Supervisor;
    std::string information = test_.AdditionalInfo;
    if (!userInterface_->AskTestInfo(supervisor, information)) return;
    test_.SetSupervisor(supervisor);
    test_.SetAdditionalInfo(information);
}

void ZorqTestController::OnStateChanged(int state) {
    std::scoped_lock lock(mutex_);
    if (state == Stopped) {
        readerThread_->RequestStop();
        readerStopRequested_ = true;
    } else if (state == Finished) {
        boutEnded_ = true;
        // Behind the window's own state message; a controller gone by then is
        // left alone (its destructor ran the work).
        std::shared_ptr<bool> alive = alive_;
        SystemFactory::Instance().PostToGui([this, alive] {
            if (*alive) RunQueuedWork();
        });
    }
}

void ZorqTestController::OnTick(std::int16_t) {}

void ZorqTestController::OnLinkStep(bool lost) {
    if (!lost && !linkLost_) return;
    std::scoped_lock lock(mutex_);
    if (lost != linkLost_) {
        linkLost_ = lost;
        view_->ShowLinkLost(lost);
    }
    // Whatever a bout logs without a link is no complete bout; one armed while
    // the link is still lost ends at once.
    if (lost) machine_->Interrupt();
}

void ZorqTestController::RunQueuedWork() {
    {
        std::scoped_lock lock(mutex_);
        if (!boutEnded_) return;
        boutEnded_ = false;
    }
    if (!AnalyseBout()) Show(TextCtrl::Instance().GetText("testcontroller", "_BoutFailed"));
    if (test_.BoutCount() != protocol_.BrakeWeights.size()) return;
    if (!FinishTest()) Show(TextCtrl::Instance().GetText("testcontroller", "_TestSaveFailed"));
}

bool ZorqTestController::AnalyseBout() {
    std::vector<std::int32_t> pulses, beats;
    {
        std::scoped_lock lock(mutex_);
        logger_->GetLogs(pulses, beats);
    }
    const std::size_t n = test_.BoutCount();
    if (n >= protocol_.BrakeWeights.size()) return false;
    BikeDataFormatter formatter([this](const std::string& text) { view_->ShowMessage(text); });
    CIxoTesvalZorqBout bout(&test_);
    if (!formatter.SetLogs(pulses, beats) || !formatter.GetFormattedLogs(bout.FlyWheelLog, bout.HeartRateLog))
        return false;
    bout.SetCreated(boutStart_);
    bout.SetExecuteNumber(static_cast<int>(n));
    bout.SetBrakeWeight(zorq_run_display::BoutKilograms(protocol_, n, settings_.PersonWeight));
    bout.SetDuration(protocol_.WorkTime);
    std::scoped_lock lock(mutex_);
    test_.AddBout(bout);
    return true;
}

bool ZorqTestController::Unstored() {
    RunQueuedWork();
    return unstored_;
}

bool ZorqTestController::StoreAgain() {
    RunQueuedWork();
    if (StoreTest()) return true;
    Show(TextCtrl::Instance().GetText("testcontroller", "_TestSaveFailed"));
    return false;
}

bool ZorqTestController::FinishTest() {
    AskTestInfo();
    return StoreTest();
}

bool ZorqTestController::StoreTest() {
    test_.SetPerson(&person_);
    test_.SetPersonWeight(ZorqPersonWeightGrams(settings_.PersonWeight));
    test_.SetBrakeWeight(settings_.BrakeWeight);
    test_.SetTestDuration(protocol_.WorkTime);
    test_.SetSamplingMagnets(samplingVariable_);
    test_.SetProtocol(ListedProtocol(data_, protocol_.ID));
    // Stored once: a later finish (a save after a stop, then the completed
    // run) rewrites the same test.
    if (CIxoTesvalZorqTest* stored = StoredTest()) {
        unstored_ = !data_.ReplaceZorqTest(*stored, test_);
        return !unstored_;
    }
    const CIxoTesvalZorqTest* added = data_.AddZorqTest(&test_);
    unstored_ = added == nullptr;
    if (!added) return false;
    storedId_ = added->ID;
    return true;
}

CIxoTesvalZorqTest* ZorqTestController::StoredTest() const {
    if (storedId_ == 0) return nullptr;
    return static_cast<CIxoTesvalZorqTest*>(data_.FindTest(TestKind::Anaerobic, person_.ID, storedId_));
}

void ZorqTestController::Show(const std::string& text) { view_->ShowMessage(text); }
