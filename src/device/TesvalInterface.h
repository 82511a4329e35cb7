#pragma once
#include <memory>
#include <string>

#include "device/ComPortConnection.h"
#include "device/PulseFilter.h"

// The program's side of the ergometer's text command protocol over one
// connection, which the interface owns. Firmware generations differ only in
// how measurements are read; those readers are the virtual operations the
// protocol variants implement. Not synchronised: one thread at a time.
//
// A command is its text and CR; every command first drops unread input.
// Nothing here throws; a silent ergometer gives empty replies.
class TesvalInterface {
public:
    // Runs the wake-up sequence on the open, set-up connection.
    explicit TesvalInterface(std::unique_ptr<ComPortConnection> connection);
    virtual ~TesvalInterface();
    TesvalInterface(const TesvalInterface&) = delete;
    TesvalInterface& operator=(const TesvalInterface&) = delete;

    virtual int GetVersion() = 0;
    virtual bool IsServoOff() = 0;
    // One "id" exchange without retry.
    virtual std::string GetId();
    virtual int GetForce() = 0;
    virtual int GetPedal() = 0;
    virtual int GetPower() = 0;
    virtual int GetPulse() = 0;
    // One combined reading of all four values. False, the arguments then
    // meaning nothing, when the reply does not hold a complete, plausible
    // reading (see IsPlausibleReading): no value is made up for a missing one.
    virtual bool ReadValues(int& rpm, int& pulse, int& power, int& force) = 0;

    // Commands without a reply. Power and force are scaled for the flywheel.
    void SetBelBpm(bool on);
    void SetForce(float force);
    void SetMetronomeLed(bool on);
    void SetRpmRef(unsigned rpm);
    void SetPower(unsigned watts);
    void SetPulseRef(unsigned bpm);
    void SetServo(bool on);
    void SetEnv(const std::string& name, const std::string& value);
    void SetName(const std::string& name);
    void Calibrate();

    // Replaces jumps of 15 bpm or more by the last accepted heart rate; the
    // tenth jump in a row is accepted. The first heart rate after the
    // connection opened, or after a failed reading, is taken as it comes.
    int FilterPulse(int pulse) { return pulseFilter_.Filter(pulse); }

    // What an ergometer can report: heart rate and cadence 0 to 250, no
    // negative power. Anything else came from a damaged line.
    static bool IsPlausibleReading(int rpm, int pulse, int power);
    // Whether every byte of a reply is printable ASCII or a line end, as the
    // ergometers' replies are; anything else is noise on the line.
    static bool IsCleanReply(const std::string& reply);

    // Text exchanges. "Not Defined!!!" when the ergometer only echoed the
    // command; "0" when something failed inside.
    std::string SendCommand(const std::string& command);
    std::string GetEnv(const std::string& name);
    std::string GetEnvListing();
    // Whatever arrived since the last command.
    std::string ReadReply();

    const LinkTiming& Timing() const { return connection_->Timing(); }
    // The last exchange ended on an error of the port rather than on silence.
    bool PortFailed() const { return connection_->LastCallFailed(); }
    // The last reply was dropped because the ergometer never fell silent (PortFailed too).
    bool ReplyTooLong() const { return connection_->LastReplyTooLong(); }

    void SetSpecialMode(bool on) { specialMode_ = on; }
    bool IsSpecialMode() const { return specialMode_; }

    static constexpr const char* kNotDefined = "Not Defined!!!";

protected:
    ComPortConnection& Connection() { return *connection_; }
    // After a reading that failed: what is remembered from the readings before
    // (the heart-rate filter's last value) must not reach the readings after.
    void ForgetReadings() { pulseFilter_.Reset(); }
    void Pause(std::chrono::milliseconds duration) const;

private:
    std::unique_ptr<ComPortConnection> connection_;
    PulseFilter pulseFilter_;
    bool specialMode_ = false;
};
