#pragma once
#include <atomic>
#include <string>

#include "device/LinkTiming.h"
#include "device/PortOpening.h"

// One serial port, opened for exclusive use and driven synchronously. Nothing
// here throws: failures show only in the results, and a closed port makes every
// operation a no-op. One thread at a time may use a connection.
class ComPortConnection {
public:
    ComPortConnection();  // takes LinkTiming::Current()
    explicit ComPortConnection(const LinkTiming& timing);
    ~ComPortConnection();
    ComPortConnection(const ComPortConnection&) = delete;
    ComPortConnection& operator=(const ComPortConnection&) = delete;

    // Opens "COMn" (see PortRegistry) for exclusive use, closing an open port first.
    // A port the system refuses to open (EACCES, EPERM) comes back refused and is
    // said in the registry's notices too.
    PortOpening OpenCom(const std::string& portName);

    // How devices are opened: ::open, or a test's stand-in (which sets errno as
    // open does). Returns the one it replaces.
    using DeviceOpener = int (*)(const char* path, int flags);
    static DeviceOpener SetDeviceOpener(DeviceOpener opener);
    // Raw 8-bit line: the baud rate, the byte size, one stop bit when stopBits is 1
    // (else two), no parity, XON/XOFF both ways, DTR and RTS dropped.
    bool SetUpCom(int baud, unsigned short byteSize, unsigned short stopBits);
    void CloseCom();
    bool IsOpen() const { return fd_ >= 0; }

    // Purges, then writes every byte of the text.
    bool WriteText(const std::string& text);
    // Writes every byte of the text, keeping the input not yet read.
    bool WriteBytes(const std::string& text);
    // Everything received until the line has been silent for one read wait, trimmed
    // of codes 0-32 at both ends; "" on a failed read or an over-long reply.
    std::string ReadAll();
    bool WriteChar(unsigned char c);
    // One byte; the blank when the port is closed, the read fails or nothing comes.
    unsigned char ReadChar();
    // Drops the input waiting now and waits (bounded) until pending output has gone out.
    void Purge();

    const LinkTiming& Timing() const { return timing_; }
    // The last read or write ended on an error of the port (a hang-up, a
    // vanished device), not on a time-out; or its reply ran past the cap, which
    // counts as failed too, so that a poller rests.
    bool LastCallFailed() const { return lastEnd_ != CallEnd::Done; }
    // The last read dropped a reply that ran past the cap: the port still works,
    // but the device never fell silent.
    bool LastReplyTooLong() const { return lastEnd_ == CallEnd::ReplyTooLong; }

private:
    enum class ReadResult { Byte, Silence, Failed };
    enum class CallEnd { Done, Failed, ReplyTooLong };
    ReadResult ReadOne(unsigned char& byte);
    ReadResult WaitAndRead(unsigned char& byte);

    int fd_ = -1;
    // Read by whoever watches the link while the port's own thread sets it.
    std::atomic<CallEnd> lastEnd_{CallEnd::Done};
    LinkTiming timing_;
};
