/*
 * Drives a serial line through a non-blocking descriptor, with poll() and deadlines from timing_
 * bounding the waits. OpenCom puts an exclusively held descriptor into fd_, SetUpCom makes the
 * line raw, and reads and writes use it until CloseCom sets fd_ back to -1. WriteText purges and
 * then hands over to WriteBytes; both read calls go through ReadOne, which records the outcome of
 * WaitAndRead in lastEnd_. Callers need that record, because a broken port and a silent line give
 * the same blank or empty text.
 */
#include "device/ComPortConnection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/IxoConsoleLogger.h"
#include "base/TextFormat.h"
#include "base/Trim.h"
#include "config/TextCtrl.h"
#include "device/LinkCancel.h"
#include "device/PortRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

// B0 marks a rate that is not in the list. It must not reach the line as a speed, since termios
// takes B0 as a request to hang up; SetUpCom turns it down first.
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

// Only the low byte is looked at, so 0x0108 counts as 8 and gives CS8.
tcflag_t SizeFlag(unsigned short byteSize) {
    switch (byteSize & 0xFF) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        case 8: return CS8;
        default: return 0;
    }
}

// How often a wait looks whether its thread has been told to give up.
constexpr int kCancelCheckMs = 20;

// open() is variadic and so does not have the type DeviceOpener; this wrapper does.
int OpenSerialDevice(const char* path, int flags) { return ::open(path, flags); }

std::atomic<ComPortConnection::DeviceOpener> g_serialDeviceOpener{OpenSerialDevice};

// Never negative, because poll() would take a negative time-out as "wait for ever". Part
// milliseconds are cut off: 0.9 ms left gives 0, which the callers treat as the deadline reached.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ComPortConnection::ComPortConnection() : timing_(LinkTiming::Current()) {}

ComPortConnection::ComPortConnection(const LinkTiming& timing) : timing_(timing) {}

ComPortConnection::~ComPortConnection() { CloseCom(); }

// The opener is shared by all connections, hence the atomic exchange. A null opener puts the real
// open() back.
ComPortConnection::DeviceOpener ComPortConnection::SetDeviceOpener(DeviceOpener opener) {
    return g_serialDeviceOpener.exchange(opener ? opener : OpenSerialDevice);
}

PortOpening ComPortConnection::OpenCom(const std::string& portName) {
    CloseCom();
    const std::string path = PortRegistry::Instance().Resolve(portName);
    if (path.empty()) return {};
    // Non-blocking so that open does not wait for a carrier; every wait below uses poll().
    const int fd = g_serialDeviceOpener.load()(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Copied at once, because later calls may overwrite errno.
    const int openError = errno;
    PortNotices& notices = PortRegistry::Instance().Notices();
    if (fd < 0 && (openError == EACCES || openError == EPERM)) {
        // Not a cable or a switched-off ergometer: the user may not use the port (README).
        const std::string format = TextCtrl::Instance()
                                       .FindText("ComPortConnection", "_PermissionDenied")
                                       .value_or("%s (%s) cannot be opened: permission denied");
        const std::string refusal = FormatText(format, {portName, path});
        notices.SetRefusal(portName, refusal);
        notices.Post(refusal);
        return PortOpening::Refused(refusal);
    }
    // Reached after a successful open and after other open errors alike, so a refusal noted
    // earlier for this port does not outlive its cause.
    notices.SetRefusal(portName, "");
    if (fd < 0) return {};
    // TIOCEXCL alone does not stop root from opening the port a second time; the lock does.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return {};
    }
    // The object owns the descriptor only from here on; a device that fails the checks above is
    // closed on the spot and fd_ stays -1.
    fd_ = fd;
    Purge();
    return PortOpening::Opened();
}

bool ComPortConnection::SetUpCom(int baud, unsigned short byteSize, unsigned short stopBits) {
    if (fd_ < 0) return false;
    Purge();
    termios tio{};
    // Starts from the line's present settings, so that fields not named below keep their values.
    // When any step returns false the port stays open.
    if (::tcgetattr(fd_, &tio) != 0) return false;
    const speed_t speed = SpeedConstant(baud);
    const tcflag_t size = SizeFlag(byteSize);
    // Decided before anything is set: a rate such as 14400 leaves the line as it was.
    if (speed == B0 || size == 0) return false;

    ::cfmakeraw(&tio);
    tio.c_iflag &= ~(IXANY | INPCK | IGNPAR | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    tio.c_iflag |= IXON | IXOFF;
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CREAD switches the receiver on; CLOCAL makes the driver ignore the carrier line, so a cable
    // without it still works.
    tio.c_cflag |= size | CLOCAL | CREAD;
    if (stopBits != 1) tio.c_cflag |= CSTOPB;
    tio.c_cc[VSTART] = 17;
    tio.c_cc[VSTOP] = 19;
    // With both at 0 a read returns at once with whatever is there; the waiting is left to poll().
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return false;

    // A pseudo-terminal has no modem lines; that failure does not matter.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    return true;
}

// The order matters: pending output gets its chance to leave, the exclusive flag is cleared while
// the descriptor is still valid, and only then is it closed. Setting fd_ to -1 makes a second
// call, such as the destructor's, do nothing.
void ComPortConnection::CloseCom() {
    if (fd_ < 0) return;
    Purge();
    // The exclusive flag stays on the device after close while anyone else holds it open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void ComPortConnection::Purge() {
    if (fd_ < 0) return;
    int waiting = 0;
    // Only the count waiting at this moment is read, so a device that keeps sending cannot hold
    // the loop. With 12 bytes waiting it stops after 12, or earlier when a read gives none; later
    // bytes stay for the next read.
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
    // Output is sent, never discarded; a line held by XOFF must not hold the caller for ever.
    int pending = 0;
    if (::ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending <= 0) return;
    // The limit is worked out from the bytes still queued, and the queue is then looked at about
    // every millisecond until it is empty or the time is up.
    const auto deadline = Clock::now() + timing_.WriteWait(static_cast<size_t>(pending));
    while (::ioctl(fd_, TIOCOUTQ, &pending) == 0 && pending > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ComPortConnection::WriteText(const std::string& text) {
    if (fd_ < 0) return false;
    // Looked at before Purge, so a cancelled caller does not wait for pending output first.
    if (LinkCancel::Requested()) {
        lastEnd_ = CallEnd::Failed;
        return false;
    }
    Purge();
    return WriteBytes(text);
}

bool ComPortConnection::WriteBytes(const std::string& text) {
    if (fd_ < 0) return false;
    const auto deadline = Clock::now() + timing_.WriteWait(text.size());
    size_t done = 0;
    // Set in advance, so that the error returns below need not record anything; only a full write
    // or a time-out changes it to Done. An empty text skips the loop and succeeds.
    lastEnd_ = CallEnd::Failed;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Only EAGAIN, a full output queue, is worth waiting for. Any other result ends the write
        // as a port error.
        if (!(n < 0 && errno == EAGAIN)) return false;
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {  // held up by flow control, not broken
            // The caller gets false while LastCallFailed stays false too. Part of the text may
            // already have gone out.
            lastEnd_ = CallEnd::Done;
            return false;
        }
        // revents starts at 0, so a poll() broken off by a signal passes the test below and the
        // write is tried again.
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) return false;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
    lastEnd_ = CallEnd::Done;
    return true;
}

bool ComPortConnection::WriteChar(unsigned char c) {
    return WriteText(std::string(1, static_cast<char>(c)));
}

// Needs an open port, which ReadAll and ReadChar check first. Silence is recorded as Done: a quiet
// device is not a broken port.
ComPortConnection::ReadResult ComPortConnection::ReadOne(unsigned char& byte) {
    const ReadResult result = WaitAndRead(byte);
    lastEnd_ = result == ReadResult::Failed ? CallEnd::Failed : CallEnd::Done;
    return result;
}

// Waits in slices of at most kCancelCheckMs so that a cancel is noticed soon. With a read wait of
// 50 ms the polls last about 20, 20 and 10 ms; the last finds no more than one slice left and
// reports Silence.
ComPortConnection::ReadResult ComPortConnection::WaitAndRead(unsigned char& byte) {
    const auto deadline = Clock::now() + timing_.ReadWait(1);
    for (;;) {
        if (LinkCancel::Requested()) return ReadResult::Failed;
        pollfd p{fd_, POLLIN, 0};
        const int left = MillisecondsLeft(deadline);
        const int ready = ::poll(&p, 1, std::min(left, kCancelCheckMs));
        if (ready == 0) {
            if (left > kCancelCheckMs) continue;
            return ReadResult::Silence;
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        // POLLIN can come together with a hang-up. Reading goes first then, so bytes received
        // before the hang-up are still delivered.
        if (!(p.revents & POLLIN)) return ReadResult::Failed;  // hang-up or error, nothing to read
        const ssize_t n = ::read(fd_, &byte, 1);
        if (n == 1) return ReadResult::Byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            // poll() promised a byte but none came. Without this test, repeats of that could run
            // past the deadline.
            if (Clock::now() >= deadline) return ReadResult::Silence;
            continue;
        }
        return ReadResult::Failed;  // end of file after a hang-up, or EIO
    }
}

std::string ComPortConnection::ReadAll() {
    if (fd_ < 0) return "";
    std::string text;
    // Each byte starts a new read wait in ReadOne, so a device that never pauses would keep the
    // loop going; this deadline and replyCap bound the whole reply.
    const auto giveUp = Clock::now() + timing_.replyLimit;
    for (;;) {
        unsigned char byte = 0;
        switch (ReadOne(byte)) {
            case ReadResult::Byte:
                text.push_back(static_cast<char>(byte));
                // A reply that just reaches replyCap is dropped as well, since the test comes
                // before the silence that would end it.
                if (text.size() >= timing_.replyCap || Clock::now() >= giveUp) {
                    CIxoConsoleLogger::Instance().Write("ReadAll: reply of " + std::to_string(text.size()) +
                                                       " bytes without a pause dropped");
                    // A line that never falls silent is a failed read, so the poller rests.
                    lastEnd_ = CallEnd::ReplyTooLong;
                    return "";
                }
                break;
            case ReadResult::Silence: return std::string(Trim(text, Blanks::SpaceAndControls));
            // Bytes already collected are thrown away, so a reply cut short by an error is not
            // taken for a whole one.
            case ReadResult::Failed:
                return "";
        }
    }
}

unsigned char ComPortConnection::ReadChar() {
    // Leaves lastEnd_ as it was; IsOpen is what tells this case apart.
    if (fd_ < 0) return ' ';
    unsigned char byte = 0;
    return ReadOne(byte) == ReadResult::Byte ? byte : static_cast<unsigned char>(' ');
}
