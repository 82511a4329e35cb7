#include "exercise/frame/Test.h"

#include <algorithm>
#include <chrono>

#include "base/IxoLogCtrl.h"
#include "base/UserPrompts.h"
#include "config/TextCtrl.h"
#include "device/PortRegistry.h"
#include "device/TesvalFactory.h"
#include "exercise/frame/StageHeartRate.h"

namespace {

void Log(std::string_view text) { CIxoLogCtrl::Instance().Write(text); }

Test::BikeSource FactorySource() {
    return [](bool mustConnect, const std::string& portName) {
        return TesvalFactory::Instance().GetBike(mustConnect, portName);
    };
}

}  // namespace

Test::Test(const std::string& portName, int rpmRef, bool cooldown, BikeSource bikes)
    : samples_(1), cooldown_(cooldown), portName_(portName), bikes_(bikes ? std::move(bikes) : FactorySource()),
      rpmRef_(rpmRef) {}

Test::~Test() {
    Log("Test destructor");
    // A search in flight holds the port.
    if (search_.valid()) TakeSearchResult();
    if (bike_) {
        bike_->SetPower(kRestingWatts);
        connected_ = false;
        bike_.reset();
    }
}

bool Test::Start() {
    Log("Start Test");
    // A running test keeps its rhythm.
    if (started_) return false;
    displayHalf_ = true;
    if (search_.valid()) TakeSearchResult();

    PortOpening opening;
    if (!IsConnected() || !bike_) {
        bike_.reset();  // a lost link's ergometer frees its port for the new connection
        const auto connect = [&] {
            auto found = bikes_(true, portName_);
            bike_ = std::move(found.link);
            opening = std::move(found.opening);
        };
        try {
            connect();
            if (bike_ && bike_->SpecialMode) {
                Log("Bike exists, but in special command mode");
                bike_.reset();
                auto& prompts = UserPrompts::Instance();
                if (prompts.AskOkCancel(TextCtrl::Instance().GetText("Test", "_FoundSomething"),
                                        TextCtrl::Instance().GetText("Test", "_Search")))
                    prompts.RunCommandModeReset(PortRegistry::PortNumber(portName_));
                connect();
            }
            if (bike_ && bike_->SpecialMode) {
                Log("Bike exists, but still in special command mode");
                bike_.reset();
            }
        } catch (...) {
            bike_.reset();
        }
        // Only an ergometer in hand counts: the poll reads from it.
        connected_ = bike_ != nullptr;
    }
    if (!bike_) {
        Log("Throwing EConnectFailed");
        throw EConnectFailed(std::move(opening));
    }
    bike_->SetRpmRef(static_cast<unsigned>(rpmRef_));
    if (!BeginProtocol()) return false;
    started_ = true;
    over_ = false;
    stoppedByUser_ = false;
    return true;
}

void Test::StopByUser() {
    Log("Test stopped by user");
    stoppedByUser_ = true;
}

bool Test::ReadyForTick() {
    if (!started_ || over_ || stoppedByUser_) return true;
    readingTaken_ = bike_->GetReading(reading_);
    return readingTaken_;
}

TestParams::TickResult Test::Tick() {
    outgoing_.Code = TestMessageCode::None;
    if (!started_) return {current_, outgoing_};

    if (!over_ && !stoppedByUser_ && !readingTaken_ && !ReadyForTick()) {
        // Nothing was measured: the test's clock holds, and nothing is recorded.
        return {current_, outgoing_};
    }
    readingTaken_ = false;

    if (over_ || stoppedByUser_) {
        if (current_.Second == 0) {
            current_.Power = 0;
            current_.Force = 0;
        }
        outgoing_ = GetFinalStatus();
        bike_->SetPower(kRestingWatts);
        return {current_, outgoing_};
    }

    if (displayHalf_) {
        displayHalf_ = false;
        TestParams::TestData sample = building_;
        ReadSample(sample);
        current_ = sample;
        // The sample of second 0 is the run's first reading, not zeros the ergometer never reported.
        if (building_.Second == 0 && !firstReadingShown_) {
            firstReadingShown_ = true;
            building_ = sample;
            samples_.front() = sample;
        }
        // On full minutes the newest message may leave too.
        if (!queue_.empty() && building_.Second % 60 == 0 && building_.Second > 0) {
            outgoing_ = queue_.back();
            queue_.pop_back();
        }
        return {current_, outgoing_};
    }

    displayHalf_ = true;
    ++building_.Second;
    ReadSample(building_);
    samples_.push_back(building_);
    current_ = building_;
    over_ = StepSecond();
    if (over_) Log("Test is over");
    if (!queue_.empty()) {
        outgoing_ = queue_.front();
        queue_.pop_front();
    }
    return {current_, outgoing_};
}

void Test::ReturnHrRpm(bool wasConnected, int& heartRate, int& rpm) {
    connected_ = wasConnected;
    if (!readerTried_ || !wasConnected) {
        connected_ = false;
        if (!search_.valid()) StartSearch();
        if (search_.valid() && search_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            TakeSearchResult();
    }
    if (connected_ && bike_) {
        heartRate = bike_->GetPulse();
        rpm = bike_->GetRpm();
    } else {
        heartRate = 0;
        rpm = 0;
    }
}

void Test::StartSearch() {
    // The ergometer held so far goes on the worker too: ending its polling may
    // take a whole turn, and a line that never falls silent makes that seconds.
    std::shared_ptr<Bike> previous(std::move(bike_));
    try {
        search_ = std::async(std::launch::async,
                             [bikes = bikes_, port = portName_, previous]() mutable -> std::unique_ptr<Bike> {
                                 try {
                                     previous.reset();  // frees the port for the search
                                     return bikes(false, port).link;
                                 } catch (...) {
                                     return nullptr;
                                 }
                             });
    } catch (...) {
        // No thread to be had: this poll finds nothing, the next one tries again.
        readerTried_ = true;
    }
}

void Test::TakeSearchResult() {
    std::unique_ptr<Bike> bike = search_.get();
    if (bike && bike->SpecialMode) bike->Connected = false;
    connected_ = bike && bike->Connected;
    if (connected_) {
        Log("ReturnHrRpm Connected for " + portName_);
        bike_ = std::move(bike);
    }
    readerTried_ = true;
}

std::optional<int> Test::GetMeanHeartRate() const {
    const int t = building_.Second;
    if (t < kStageHeartRateSeconds) return std::nullopt;
    std::vector<int> rates;
    for (int s = t - kStageHeartRateSeconds + 1; s <= t; ++s)
        if (s < static_cast<int>(samples_.size()))
            rates.push_back(samples_[static_cast<size_t>(s)].HeartRate);
    return StageHeartRate(rates);
}

void Test::SetCurrentSample(const TestParams::TestData& sample) {
    building_ = sample;
    current_ = sample;
}

void Test::ReadSample(TestParams::TestData& sample) const {
    sample.HeartRate = reading_.heartRate;
    sample.Power = reading_.power;
    sample.Rpm = reading_.rpm;
    sample.Force = reading_.force;
}
