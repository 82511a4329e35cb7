/*
 * Polls one ergometer on a thread of its own. Each turn of Execute takes a command from data_,
 * passes it to interface_ and reads the measurements back into data_; a turn without a reading is
 * noted there and followed by a rest. The destructor joins the thread before it sends what is left
 * in the queue, so the two do not use interface_ at the same time.
 */
#include "device/ComThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>

#include "base/IxoConsoleLogger.h"
#include "device/Bike.h"
#include "device/TesvalData.h"
#include "device/TesvalInterface.h"

TComThread::TComThread(TesvalData& data, TesvalInterface& iface, LinkChange linkChange)
    : data_(data), interface_(iface), linkChange_(std::move(linkChange)) {
    thread_.Launch([this](std::stop_token stop) { Execute(stop); });
}

TComThread::~TComThread() {
    Terminate();
    WaitFor();
    SendQueuedCommands();
}

// Runs inside the destructor, where an escaping exception would end the program; hence the catch
// for everything.
void TComThread::SendQueuedCommands() {
    try {
        // Each write gives up after the link's write time-out.
        while (data_.HasCommands() && !interface_.PortFailed()) DispatchCommand();
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("Ergometer commands at the end failed: ") + e.what());
    } catch (...) {
    }
}

void TComThread::Terminate() { thread_.RequestStop(); }

void TComThread::WaitFor() { thread_.Join(); }

void TComThread::Execute(std::stop_token stop) {
    while (!stop.stop_requested()) {
        bool read = false;
        try {
            // The command leaves the queue before it is sent. If sending throws, this turn reads
            // nothing and the command is not tried again.
            DispatchCommand();
            read = ReadMeasurements();
        } catch (const std::exception& e) {
            CIxoConsoleLogger::Instance().Write(std::string("Ergometer polling failed: ") + e.what());
        } catch (...) {
            CIxoConsoleLogger::Instance().Write("Ergometer polling failed");
        }
        const bool lost = read ? false : data_.SetNoReading();
        // Only changes are told: turns giving false, true, true, false lead to one report of the
        // loss and one of the return.
        if (lost != lost_) {
            lost_ = lost;
            CIxoConsoleLogger::Instance().Write(lost ? "Ergometer link lost" : "Ergometer link found again");
            if (linkChange_) linkChange_(lost);
        }
        if (!read) Rest(stop);
    }
}

void TComThread::Rest(std::stop_token stop) {
    data_.CountRest();
    std::mutex restMutex;
    std::condition_variable_any restEnd;
    std::unique_lock lock(restMutex);
    // Nothing notifies restEnd and the condition stays false, so the wait ends by the pause
    // running out or by a stop request. The mutex is local because it protects nothing; the wait
    // merely needs a lock.
    restEnd.wait_for(lock, stop, interface_.Timing().failedTurnPause, [] { return false; });
}

void TComThread::DispatchCommand() {
    const TesvalData::TesvalCommand command = data_.PopCommand();
    const auto value = static_cast<unsigned>(command.value);
    switch (command.kind) {
        case ErgometerCommand::RpmRef: interface_.SetRpmRef(value); break;
        case ErgometerCommand::Power: interface_.SetPower(value); break;
        case ErgometerCommand::Force: interface_.SetForce(static_cast<float>(value)); break;
        case ErgometerCommand::PowerKpm:
            interface_.SetPower(static_cast<unsigned>(KpmToWatts(command.value)));
            break;
        case ErgometerCommand::MetronomeLed: interface_.SetMetronomeLed(command.value != 0); break;
        case ErgometerCommand::PulseRef: interface_.SetPulseRef(value); break;
        // The one command that brings something back: the ergometer's answer goes into data_.
        case ErgometerCommand::ServoState: data_.SetServoState(interface_.IsServoOff()); break;
        case ErgometerCommand::None: break;
    }
}

bool TComThread::ReadMeasurements() {
    int rpm = 0, pulse = 0, power = 0, force = 0;
    // data_ is written only from a complete set, so values of two turns do not mix.
    if (!interface_.ReadValues(rpm, pulse, power, force)) return false;
    data_.SetReadings(rpm, pulse, power, force);
    return true;
}
