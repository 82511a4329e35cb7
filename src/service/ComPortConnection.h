#pragma once
#include <optional>
#include <string>

#include "service/PortOpening.h"
#include "service/ServiceTiming.h"

// One serial port of the service tool, opened exclusively. Every call blocks;
// failures come back as false or as an empty reply, never as an exception.
class ComPortConnection {
public:
    ComPortConnection();
    explicit ComPortConnection(const ServiceTiming& timing);
    ~ComPortConnection();
    ComPortConnection(const ComPortConnection&) = delete;
    ComPortConnection& operator=(const ComPortConnection&) = delete;

    // `portName` is "COM" + a number; anything else is missing, and a port another user holds
    // is not opened. A port the system refuses to open (EACCES, EPERM) comes back refused, for
    // whoever opened it to say.
    PortOpening OpenCom(const std::string& portName);

    // How devices are opened: ::open, or a test's stand-in (which sets errno as
    // open does). Returns the one it replaces.
    using DeviceOpener = int (*)(const char* path, int flags);
    static DeviceOpener SetDeviceOpener(DeviceOpener opener);
    // Raw line, `baud`, `byteSize` data bits, no parity, one stop bit for code 1 else two, XON/XOFF.
    bool SetUpCom(int baud, unsigned short byteSize, unsigned short stopBitCode);
    void CloseCom();
    // Input that arrived before the write stays readable. False also when flow control
    // held the line past the write wait, which LastCallFailed does not count.
    bool WriteText(const std::string& text);
    bool WriteChar(char c);
    // Everything until the line is silent, trimmed of codes 0 to 32 at both ends;
    // "" on a failed read or when the reply outgrows the caps (LastReplyDropped).
    std::string ReadAll();
    // Waits up to `wait` for input, then takes what is waiting without waiting
    // more (at most the reply cap), untrimmed; nullopt on a failed read or a hang-up.
    std::optional<std::string> ReadWaiting(ServiceTiming::ms wait);
    // Drops exactly the input waiting now, then lets the output drain.
    void Purge();

    // The last read or write ended on an error of the port (a hang-up, a vanished
    // device), not on silence, a reply over the caps or flow control.
    bool LastCallFailed() const { return failed_; }
    // The last read dropped a reply that outgrew the caps: the port works, but the
    // device never fell silent, so what it said could not be read.
    bool LastReplyDropped() const { return dropped_; }

    bool IsOpen() const { return fd_ >= 0; }
    int PortNumber() const { return portNumber_; }
    int Handle() const { return fd_; }

private:
    int fd_ = -1;
    int portNumber_ = 0;
    bool failed_ = false;
    bool dropped_ = false;
    ServiceTiming timing_;
};

// Blanks and control characters (codes 0 to 32) removed at both ends.
std::string TrimControlCharacters(const std::string& text);
