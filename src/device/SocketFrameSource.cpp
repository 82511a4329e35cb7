#include "device/SocketFrameSource.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

void CloseSocket(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

SocketFrameSource::SocketFrameSource(std::string path) : path_(std::move(path)) {}

SocketFrameSource::~SocketFrameSource() {
    CloseSocket(socket_);
    CloseSocket(probe_);
}

int SocketFrameSource::Connect() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

UsbFrameSource::OpenResult SocketFrameSource::Open(int) {
    Close();
    socket_ = probe_ >= 0 ? probe_ : Connect();
    probe_ = -1;
    return socket_ >= 0 ? OpenResult::Opened : OpenResult::NoDevice;
}

void SocketFrameSource::Close() { CloseSocket(socket_); }

bool SocketFrameSource::Read(Buffer& buffer, std::size_t& length) {
    length = 0;
    if (socket_ < 0) return false;
    pollfd waiting{socket_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(kReadTimeout.count()));
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return true;
    if (!(waiting.revents & POLLIN)) return false;  // hung up or failed, nothing left to read
    const ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    // A datagram of the peer is never empty: zero bytes mean it has gone.
    if (got == 0) return false;
    length = static_cast<std::size_t>(got);
    return true;
}

int SocketFrameSource::TakeEvent() {
    if (socket_ >= 0 || probe_ >= 0) return kNoEvent;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry_) return kNoEvent;
    nextTry_ = now + kRetryInterval;
    probe_ = Connect();
    return probe_ >= 0 ? kAttached : kNoEvent;
}
