#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "device/Bike.h"
#include "device/ComThread.h"
#include "device/TesvalData.h"
#include "device/TesvalInterface.h"

// The ergometer on a serial port: its interface, polled by its own thread
// into the shared data. Getters and setters only touch the data, so they
// return at once. Deleting the object stops the thread (up to one turn) before
// the port closes; commands still queued are sent before that.
class TesvalR30E : public Bike {
public:
    // Thrown by the constructor when an ergometer must answer and none did.
    struct ETesvalConnectionFailed : std::runtime_error {
        explicit ETesvalConnectionFailed(const std::string& portName)
            : std::runtime_error("No ergometer answered on " + portName + ".") {}
    };

    // `ergometer` is the interface that answered on `portName`, null when none did.
    TesvalR30E(bool mustConnect, const std::string& portName, std::unique_ptr<TesvalInterface> ergometer);
    ~TesvalR30E() override;

    bool GetReading(Reading& reading) override { return data_.GetReading(reading); }
    bool IsLinkLost() override { return thread_ && data_.IsLinkLost(); }
    // What the polling loop has done so far.
    TesvalData::TurnCounts TurnCounts() const { return data_.Counts(); }
    int GetState() override { return data_.GetState(); }
    int GetRpm() override { return data_.GetRpm(); }
    int GetPulse() override { return data_.GetPulse(); }
    int GetPower() override { return data_.GetPower(); }
    int GetForce() override { return data_.GetForce(); }
    bool IsServoStateKnown() override { return data_.IsServoStateKnown(); }
    bool IsServoOff() override { return data_.IsServoOff(); }
    void SetRpmRef(unsigned rpm) override { Queue(ErgometerCommand::RpmRef, rpm); }
    void SetPower(unsigned watts) override { Queue(ErgometerCommand::Power, watts); }
    void SetForce(unsigned force) override { Queue(ErgometerCommand::Force, force); }
    void SetPulseRef(unsigned bpm) override { Queue(ErgometerCommand::PulseRef, bpm); }
    void RequestServoState() override { Queue(ErgometerCommand::ServoState, 0); }
    void SetPowerKpm(unsigned kpmPerMinute) override { Queue(ErgometerCommand::PowerKpm, kpmPerMinute); }
    void SetMetronomeLed(bool on) override { Queue(ErgometerCommand::MetronomeLed, on ? 1 : 0); }
    TesvalInterface* GetInterface() override { return interface_.get(); }

private:
    void Queue(ErgometerCommand kind, unsigned value) { data_.AddCommand(kind, static_cast<int>(value)); }

    TesvalData data_;
    std::unique_ptr<TesvalInterface> interface_;
    std::unique_ptr<TComThread> thread_;
};
