#pragma once
#include <memory>
#include <string>

#include "service/ComPortConnection.h"
#include "service/ServiceTiming.h"

// The ergometer's text protocol on one opened port. The variants differ in how
// they read measurements; the command operations are the same for all.
// Deleting an interface closes its port.
class TesvalInterface {
public:
    // Takes the connection over and wakes the ergometer's command shell.
    explicit TesvalInterface(std::unique_ptr<ComPortConnection> connection);
    virtual ~TesvalInterface();
    TesvalInterface(const TesvalInterface&) = delete;
    TesvalInterface& operator=(const TesvalInterface&) = delete;

    virtual int GetForce() = 0;
    virtual int GetPedal() = 0;
    virtual int GetPower() = 0;
    virtual int GetPulse() = 0;
    virtual void ReadValues(int& cadence, int& heartRate, int& power, int& force) = 0;
    virtual int GetVersion() const = 0;

    void SetBelBpm(bool on);
    std::string GetId();
    void SetRemote();
    void SetServo(bool on);
    // The reply, echo included; "Not Defined!!!" when the reply is only the echo.
    std::string SendCommand(const std::string& command);
    void SetEnv(const std::string& name, const std::string& value);
    // `query` is the whole command ("env pot0"); gives the value after "=".
    std::string GetEnv(const std::string& query);
    // The "name=value" lines after the echoed command.
    std::string GetEnvListing();
    void SendSetting(const std::string& name, const std::string& value);
    void Calibrate();
    std::string ReadReply();
    // The last exchange ended on an error of the port (a hang-up, a vanished device)
    // rather than on silence.
    bool PortFailed() const { return connection_->LastCallFailed(); }
    // The last reply was dropped at the caps: the ergometer never fell silent.
    bool ReplyDropped() const { return connection_->LastReplyDropped(); }
    void SetSpecialMode(bool on) { specialMode_ = on; }
    bool IsSpecialMode() const { return specialMode_; }

    // Replaces a jump of 15 bpm or more by the last accepted rate, up to nine times in a row.
    int FilterPulse(int heartRate);

    static constexpr const char* kNotDefined = "Not Defined!!!";

protected:
    ComPortConnection& Connection() { return *connection_; }
    const ServiceTiming& Timing() const { return timing_; }
    // Writes `command` and returns the reply.
    std::string Exchange(const std::string& command);

    // The latest accepted readings and the raw reply they came from.
    std::string lastReply_;
    int lastForce_ = 0;
    int lastHeartRate_ = 0;
    int lastCadence_ = 0;
    int lastPower_ = 0;

private:
    std::unique_ptr<ComPortConnection> connection_;
    ServiceTiming timing_;
    int lastAcceptedPulse_ = 0;
    int rejectedJumps_ = 0;
    bool specialMode_ = false;
};

// Takes an echoing ergometer out of its terminal shell; leaves the line purged.
void WakeCommandShell(ComPortConnection& connection);

// Up to five times "id", `pause`, read: the first reply that is not empty, else "".
std::string QueryIdentity(ComPortConnection& connection, const ServiceTiming& timing, ServiceTiming::ms pause);

// The commands of ReadValues, all four in one write.
inline constexpr const char* kReadValuesCommand = "pedal\rpulse\rpower\rforce\r";
