/*
 * Drives one serial line through a non-blocking descriptor, with poll() and deadlines from timing_
 * setting how long a call may wait. OpenCom claims the device, SetUpCom then makes the line raw,
 * and reading, writing and purging share fd_, where -1 stands for closed and makes them return at
 * once. A write or read on an open port leaves its outcome in failed_, a read also in dropped_, so
 * callers look at these before the next call overwrites them.
 */
#include "service/ComPortConnection.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "service/PortNames.h"

namespace {

using Clock = std::chrono::steady_clock;

// B0 marks a rate outside the table. As a line speed it would mean hanging up, so SetUpCom must
// turn it down before setting anything.
speed_t SpeedConstant(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

tcflag_t SizeFlag(unsigned short byteSize) {
    switch (byteSize) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        case 8: return CS8;
        default: return 0;
    }
}

// ::open is variadic and does not match the DeviceOpener pointer type, hence this wrapper.
int OpenSerialDevice(const char* path, int flags) { return ::open(path, flags); }

std::atomic<ComPortConnection::DeviceOpener> g_serialDeviceOpener{OpenSerialDevice};

// Rounds down and stops at 0: 2.7 ms left gives 2, a passed deadline gives 0. A negative timeout
// would make poll() wait without end.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ComPortConnection::ComPortConnection() : timing_(ServiceTiming::Current()) {}

ComPortConnection::ComPortConnection(const ServiceTiming& timing) : timing_(timing) {}

ComPortConnection::~ComPortConnection() { CloseCom(); }

// A null opener brings back the built-in one. The setting is shared by all connections of the
// process.
ComPortConnection::DeviceOpener ComPortConnection::SetDeviceOpener(DeviceOpener opener) {
    return g_serialDeviceOpener.exchange(opener ? opener : OpenSerialDevice);
}

// The old port goes first, so a failed opening leaves the object closed. portNumber_ is set before
// the attempt and names the port last asked for even then.
PortOpening ComPortConnection::OpenCom(const std::string& portName) {
    CloseCom();
    portNumber_ = PortNames::Number(portName);
    const std::string path = PortNames().Resolve(portName);
    if (path.empty()) return PortOpening::Missing();
    // Non-blocking so that open does not wait for a carrier; every wait below uses poll().
    const int fd = g_serialDeviceOpener.load()(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // errno must still be the opener's here; a call put in between could overwrite it.
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // Not a cable or a switched-off ergometer: the user may not use the port (README).
        return PortOpening::Refused(portName + " (" + path + ") cannot be opened: permission denied");
    }
    if (fd < 0) return {};
    // TIOCEXCL alone does not stop root from opening the port a second time; the lock does.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return {};
    }
    // Stored only once the terminal check and both locks have passed, so IsOpen() never reports a
    // half-claimed port. Purge needs it set.
    fd_ = fd;
    Purge();
    return PortOpening::Opened();
}

bool ComPortConnection::SetUpCom(int baud, unsigned short byteSize, unsigned short stopBitCode) {
    if (fd_ < 0) return false;
    Purge();
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return false;
    const speed_t speed = SpeedConstant(baud);
    const tcflag_t size = SizeFlag(byteSize);
    if (speed == B0 || size == 0) return false;

    ::cfmakeraw(&tio);
    // Must follow cfmakeraw, which clears IXON itself; set earlier, flow control would be lost
    // again.
    tio.c_iflag &= ~(IXANY | INPCK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    tio.c_iflag |= IXON | IXOFF;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL keeps the line usable without a carrier signal; CREAD turns the receiver on.
    tio.c_cflag |= size | CLOCAL | CREAD;
    if (stopBitCode != 1) tio.c_cflag |= CSTOPB;
    tio.c_cc[VSTART] = 17;
    tio.c_cc[VSTOP] = 19;
    // With both at 0 a read returns at once, with 0 bytes when nothing waits. ReadWaiting ends its
    // loop on that.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // These change only the struct; the line takes all settings together in tcsetattr.
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return false;

    // A pseudo-terminal has no modem lines; that failure does not matter.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    return true;
}

void ComPortConnection::CloseCom() {
    if (fd_ < 0) return;
    Purge();
    // The exclusive flag stays on the device after close while anyone else holds it open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    // Makes a second close, such as the destructor's after an explicit one, do nothing.
    fd_ = -1;
}

void ComPortConnection::Purge() {
    if (fd_ < 0) return;
    int waiting = 0;
    // The count is taken once, so with 5 bytes waiting 5 are dropped and a sixth arriving
    // meanwhile stays readable.
    if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
        std::vector<char> scratch(static_cast<size_t>(waiting));
        size_t done = 0;
        while (done < scratch.size()) {
            const ssize_t n = ::read(fd_, scratch.data() + done, scratch.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (!(n < 0 && errno == EINTR))
                break;
        }
    }
    int pending = 0;
    if (::ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending <= 0) return;
    // The drain has a time limit because a device that has sent XOFF could hold the output back
    // forever.
    const auto deadline = Clock::now() + timing_.WriteWait(static_cast<size_t>(pending));
    while (::ioctl(fd_, TIOCOUTQ, &pending) == 0 && pending > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ComPortConnection::WriteText(const std::string& text) {
    if (fd_ < 0) return false;
    const auto deadline = Clock::now() + timing_.WriteWait(text.size());
    size_t done = 0;
    // Assumed failed until proven otherwise: every early return below counts as a port error
    // except the flow-control one, which clears the flag.
    failed_ = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            // A write may take only part: if 4 of 10 bytes go out, the next one starts at byte 4.
            // The deadline covers the whole text and is not renewed by progress.
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (!(n < 0 && errno == EAGAIN)) return false;
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {  // held up by flow control, not broken
            failed_ = false;
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) return false;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
    failed_ = false;
    return true;
}

bool ComPortConnection::WriteChar(char c) { return WriteText(std::string(1, c)); }

std::string ComPortConnection::ReadAll() {
    if (fd_ < 0) return "";
    std::string text;
    const auto capTime = Clock::now() + timing_.replyTimeCap;
    failed_ = false;
    dropped_ = false;
    const auto portFailed = [this] {
        failed_ = true;
        return std::string();
    };
    for (;;) {
        // The silence limit starts afresh for each byte, whereas capTime stays fixed. With a
        // silence of 100 ms, bytes 90 ms apart would keep the loop going until a cap ends it.
        const auto deadline = Clock::now() + timing_.readSilence;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (ready == 0) return TrimControlCharacters(text);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return portFailed();
        }
        // POLLIN is tested rather than POLLHUP, so bytes that arrived before a hang-up are still
        // read. The failure then discards the text gathered so far.
        if (!(p.revents & POLLIN)) return portFailed();  // hang-up or error with nothing to read
        char byte = 0;
        const ssize_t n = ::read(fd_, &byte, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n != 1) return portFailed();  // end of file after a hang-up, or EIO
        text.push_back(byte);
        // A device that never falls silent still answers: the reply is dropped, the port has not failed.
        if (text.size() >= timing_.replyByteCap || Clock::now() >= capTime) {
            dropped_ = true;
            return "";
        }
    }
}

std::optional<std::string> ComPortConnection::ReadWaiting(ServiceTiming::ms wait) {
    if (fd_ < 0) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
    failed_ = false;
    dropped_ = false;
    // An interrupted wait counts as silence: an empty string, not nullopt.
    if (ready == 0 || (ready < 0 && errno == EINTR)) return std::string();
    // Stricter than ReadAll: a hang-up fails the call even when input is still waiting.
    if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) || !(p.revents & POLLIN)) {
        failed_ = true;
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    while (text.size() < timing_.replyByteCap) {
        // The request shrinks to the room left, so the text never passes the cap: with a cap of
        // 300, at most 256 and then 44 bytes. The rest waits for the next call.
        const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, timing_.replyByteCap - text.size()));
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n == 0 || (n < 0 && errno == EAGAIN)) {
            break;  // a raw line without a minimum count reads 0 bytes when nothing is waiting
        } else {
            failed_ = true;
            return std::nullopt;
        }
    }
    return text;
}

// The unsigned cast keeps bytes from 128 up, which a signed char would make negative and so trim.
// Text of nothing but blanks gives "".
std::string TrimControlCharacters(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(begin, end - begin);
}
