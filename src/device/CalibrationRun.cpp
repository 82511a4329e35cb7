/*
 * Runs one calibration at a time on a worker thread and reports its progress through the handler.
 * The interface moves from the member into the run and back at its end, and running_ tells which
 * side owns it: while it is set, the calls that would use the interface from outside are refused.
 * A run that gets as far as its end passes through one closing step, which hands back the
 * interface, clears the flag and then tells the last event.
 */
#include "device/CalibrationRun.h"

#include "device/TesvalFactory.h"

CalibrationRun::CalibrationRun(Handler handler, DeviceToolTiming timing)
    : handler_(std::move(handler)), timing_(timing) {}

CalibrationRun::~CalibrationRun() {
    // Must come first: Close refuses while a run is in progress and would leave the servo as it
    // is.
    Join();
    Close();
}

bool CalibrationRun::Start(const std::string& portName) {
    {
        std::lock_guard lock(mutex_);
        if (running_) return false;
        running_ = true;
    }
    // The last run has told its end and only returns.
    thread_.Join();
    thread_.Launch([this, portName](std::stop_token) { Run(portName); });
    return true;
}

bool CalibrationRun::IsRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void CalibrationRun::Join() { thread_.Join(); }

bool CalibrationRun::HasErgometer() const {
    std::lock_guard lock(mutex_);
    return ergometer_ != nullptr;
}

bool CalibrationRun::ReleaseServo() {
    std::lock_guard lock(mutex_);
    if (running_) return false;
    if (ergometer_) ergometer_->SetServo(true);
    return true;
}

bool CalibrationRun::Close() {
    std::lock_guard lock(mutex_);
    if (running_) return false;
    // Repeated here because ReleaseServo takes the same mutex, which is not recursive.
    if (ergometer_) ergometer_->SetServo(true);
    ergometer_.reset();
    return true;
}

void CalibrationRun::Run(std::string portName) {
    // The interface belongs to this thread until running_ is cleared.
    std::unique_ptr<TesvalInterface> ergometer;
    {
        std::lock_guard lock(mutex_);
        // Leaves the member null, so HasErgometer is false during the run.
        ergometer = std::move(ergometer_);
    }
    const auto finish = [&](const Event& last) {
        {
            std::lock_guard lock(mutex_);
            ergometer_ = std::move(ergometer);
            running_ = false;
        }
        // Called after the lock is released, so the handler may call methods that take the mutex,
        // such as Close. The local pointer has been moved away by then, so Run must return right
        // after finish.
        handler_(last);
    };
    if (ergometer) ergometer->SetServo(true);
    ergometer.reset();  // closes the port, which the new interface opens again
    auto found = TesvalFactory::Instance().GetTesvalInterface(portName);
    ergometer = std::move(found.link);
    if (!ergometer) return finish({Event::NoErgometer, 0, {}, std::move(found.opening)});

    handler_({Event::Started, 0, {}});
    // A lost ergometer fails every read at once, and one that never falls silent has every reply
    // dropped; their empty replies must not pass for a finished run.
    const auto endFailed = [&] {
        // The event is built before finish moves the interface away, so ReplyTooLong still has an
        // object to ask.
        finish({ergometer->ReplyTooLong() ? Event::Unreadable : Event::LinkLost, 0, portName});
    };
    ergometer->SetServo(false);
    ergometer->Calibrate();
    if (ergometer->PortFailed()) return endFailed();
    for (int round = 1; round <= timing_.calibrationRounds; ++round) {
        timing_.Pause(timing_.calibrationRound);
        Event event{Event::Round, round, ergometer->ReadReply()};
        if (ergometer->PortFailed()) return endFailed();
        // This round's reply goes out through finish alone, so the handler gets it once.
        if (event.text.find("ERROR") != std::string::npos) return finish(event);
        handler_(event);
    }
    std::string listing = ergometer->GetEnvListing();
    if (ergometer->PortFailed()) return endFailed();
    const Event::Kind end = HoldsReadings(listing) ? Event::Finished : Event::NoReadings;
    finish({end, 0, std::move(listing)});
}

bool CalibrationRun::HoldsReadings(const std::string& listing) {
    return listing.find('=') != std::string::npos;
}

std::map<std::string, std::string> CalibrationRun::PotReadings(const std::string& listing) {
    std::map<std::string, std::string> readings;
    std::string rest = listing;
    // A single leftover character cannot hold a reading and ends the loop.
    while (rest.size() > 1) {
        std::string name, value;
        const size_t cr = rest.find('\r');
        if (cr != std::string::npos) {
            const std::string line = rest.substr(0, cr + 1);
            const size_t eq = line.find('=');
            name = line.substr(0, eq);
            // For "pot0=12\r" the size is 8 and eq is 4, so 2 characters are taken: "12", without
            // the carriage return. A line without "=" keeps its whole text as the name and matches
            // no pot.
            value = eq == std::string::npos ? std::string() : line.substr(eq + 1, line.size() - eq - 2);
            const size_t crlf = rest.find("\r\n");
            rest = crlf == std::string::npos ? std::string() : rest.substr(crlf + 2);
        } else if (rest.find('=') != std::string::npos) {
            const size_t eq = rest.find('=');
            name = rest.substr(0, eq);
            // A last line without a carriage return: the value runs to the end of the text.
            value = rest.substr(eq + 1);
            rest.clear();
        } else {
            break;
        }
        // If a name comes twice, the later value replaces the earlier one.
        if (name == "pot0" || name == "pot2" || name == "pot4" || name == "pot6") readings[name] = value;
    }
    return readings;
}
