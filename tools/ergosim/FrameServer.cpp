/*
 * Serves ergometer frames on a local socket to one program at a time. A background thread accepts
 * connections and plays a script, turning each due second into a reading, then into bytes, then
 * into one datagram; Send and SendBytes put frames on the same connection from the caller's
 * thread. The mutex guards the connection, the script and the fault counters. Opening and closing
 * the listening socket is left to the thread once it runs, so Unplug and Replug state a wish, wake
 * it and wait until it has complied.
 */
#include "ergosim/FrameServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace ergosim {

namespace {

// Mechanical work in joules per kcal of energy spent, at 25 % efficiency.
constexpr double kJoulesPerKcal = 4186.8 * 0.25;
// How long a send waits for the program to take the frames before it.
constexpr int kSendWaitSeconds = 2;

// Low byte first, held to 16 bits: 1500 (0x05DC) is stored as DC 05, and a negative value as 0.
void PutWord(std::vector<std::uint8_t>& frame, std::size_t at, int value) {
    const auto v = static_cast<unsigned>(std::clamp(value, 0, 0xFFFF));
    frame[at] = static_cast<std::uint8_t>(v & 0xFF);
    frame[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

std::uint8_t Xor(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum ^= bytes[i];
    return sum;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

R40Reading R40Script::At(int second) const {
    double joules = 0;
    // Each second adds its watts as joules, second 0 included. At a steady 150 W, second 59 has 60
    // x 150 = 9000 J, which is 9000 / 1046.7 = 8.6 kcal, so kcalTenths is 86.
    for (int s = 0; s <= second; ++s) joules += ValueAt(watts, std::chrono::seconds(s));
    R40Reading reading;
    reading.kind = kind;
    reading.female = female;
    reading.workloadTenths = ValueAt(watts, std::chrono::seconds(second)) * 10;
    reading.heartRate = ValueAt(heartRate, std::chrono::seconds(second));
    reading.kcalTenths = static_cast<int>(std::lround(joules / kJoulesPerKcal * 10));
    reading.second = second;
    return reading;
}

std::vector<std::uint8_t> FrameServer::Encode(const R40Reading& reading) {
    std::vector<std::uint8_t> frame(kFrameLength, 0);
    // Bytes 0-8 (a header and two words whose meaning the program does not use) stay 0.
    frame[9] = reading.female ? 1 : 0;
    frame[10] = Byte(reading.kind);
    PutWord(frame, 11, reading.workloadTenths);
    frame[13] = Byte(reading.heartRate);
    PutWord(frame, 14, reading.kcalTenths);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    frame[23] = Byte(local.tm_hour);
    frame[24] = Byte(local.tm_min);
    // tm_sec can be 60 in a leap second.
    frame[25] = Byte(std::min(local.tm_sec, 59));
    frame[28] = Byte(reading.second / 60);
    frame[29] = Byte(reading.second % 60);
    // The check byte covers bytes 0 to 29, so it has to be computed after all of them are set.
    frame[30] = Xor(frame, 30);
    return frame;
}

FrameServer::FrameServer(std::string path) : path_(std::move(path)) {
    if (path_.empty()) {
        char folder[] = "/tmp/ergosim-frames-XXXXXX";
        if (!::mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the frame socket");
        folder_ = folder;
        path_ = folder_ + "/frames";
    }
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) throw std::runtime_error("cannot make the frame server's wake-up");
    Listen();
    if (listen_ < 0) {
        // The destructor does not run when a constructor throws, so what was made so far is
        // released here.
        CloseFd(wake_);
        if (!folder_.empty()) ::rmdir(folder_.c_str());
        throw std::runtime_error("cannot listen at " + path_);
    }
    // Set before the thread starts, while nothing else can touch these fields without the lock.
    listening_ = true;
    thread_ = std::thread([this] { Run(); });
}

FrameServer::~FrameServer() {
    // The flag has to be set before the wake-up, or the thread could go round once more and sleep
    // again. Only after the join may the sockets be closed, since the thread uses them until then.
    stop_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
    CloseFd(client_);
    StopListening();
    CloseFd(wake_);
    if (!folder_.empty()) ::rmdir(folder_.c_str());
}

void FrameServer::Listen() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its closing zero; a longer one leaves listen_ at -1, which the
    // constructor reports as a failure.
    if (path_.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    ::unlink(path_.c_str());
    // The path was unlinked first because bind fails on a name that already exists, such as a
    // socket file left by an earlier run.
    listen_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return;
    if (::bind(listen_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_, 1) != 0)
        CloseFd(listen_);
}

void FrameServer::StopListening() {
    if (listen_ < 0) return;
    CloseFd(listen_);
    ::unlink(path_.c_str());
}

// The eventfd keeps a count, so a wake-up sent before the thread reaches poll is not lost: poll
// then returns at once.
void FrameServer::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
}

void FrameServer::Run() {
    while (!stop_) {
        int timeoutMs = -1;
        {
            std::lock_guard lock(mutex_);
            if (wantListening_ && listen_ < 0) Listen();
            if (!wantListening_) StopListening();
            listening_ = listen_ >= 0;
            changed_.notify_all();
            if (script_) {
                // Counted from the start of play, not from the last frame, so delays do not add
                // up: with seconds of 100 ms, second 7 is due at 700 ms however late second 6 went
                // out.
                const auto due = playStart_ + nextSecond_ * secondLength_;
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                    due - std::chrono::steady_clock::now());
                // The cast drops fractions of a millisecond; the extra one keeps poll from
                // returning just before the frame is due and looping without sleep.
                timeoutMs = static_cast<int>(std::max<long long>(0, wait.count() + 1));
            }
        }
        pollfd fds[2] = {{wake_, POLLIN, 0}, {listen_, POLLIN, 0}};
        ::poll(fds, listen_ >= 0 ? 2 : 1, timeoutMs);
        if (fds[0].revents & POLLIN) {
            // Reading sets the count back to zero, however many wake-ups it holds; left unread, it
            // would make every later poll return at once.
            std::uint64_t count;
            [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
        }
        if (listen_ >= 0 && (fds[1].revents & POLLIN)) {
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const timeval wait{kSendWaitSeconds, 0};
                ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                std::lock_guard lock(mutex_);
                // A new connection replaces the one before it.
                CloseFd(client_);
                client_ = client;
                changed_.notify_all();
            }
        }
        std::optional<R40Reading> played;
        std::function<void(const R40Reading&)> trace;
        {
            std::lock_guard lock(mutex_);
            if (!script_ || std::chrono::steady_clock::now() < playStart_ + nextSecond_ * secondLength_)
                continue;
            // The second is used up whether or not its frame can be sent, so the test goes on
            // while no program is connected.
            const int second = nextSecond_++;
            // With silentAfter 5, seconds 0 to 5 are sent and the script ends when second 6 falls
            // due, which is also when Playing turns false.
            if (silentAfter_ >= 0 && second > silentAfter_) {
                script_.reset();
                continue;
            }
            const R40Reading reading = script_->At(second);
            if (SendLocked(WithFaults(Encode(reading)))) played = reading;
            trace = trace_;
        }
        // Called without the lock, so the trace may itself call the server's locking methods. Only
        // played readings come here, not those given to Send.
        if (played && trace) trace(*played);
    }
}

// Runs before the connection is checked, so a pending fault is used up even when the frame then
// goes nowhere.
std::vector<std::uint8_t> FrameServer::WithFaults(std::vector<std::uint8_t> frame) {
    if (corrupt_ > 0) {
        --corrupt_;
        frame.back() ^= 0xFF;
    }
    if (shorten_ > 0) {
        --shorten_;
        // Byte 29, the seconds of the test time, gives way to the new check byte over bytes 0 to
        // 28.
        frame.resize(30);
        frame[29] = Xor(frame, 29);
    }
    return frame;
}

bool FrameServer::SendLocked(const std::vector<std::uint8_t>& frame) {
    if (client_ < 0) return false;
    // MSG_NOSIGNAL turns a vanished program into an error instead of a SIGPIPE that would end the
    // process. A send that times out also drops the connection. The lock is held meanwhile, so
    // other callers can wait that long.
    if (::send(client_, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
        CloseFd(client_);
        return false;
    }
    ++sent_;
    return true;
}

bool FrameServer::Send(const R40Reading& reading) {
    std::lock_guard lock(mutex_);
    return SendLocked(WithFaults(Encode(reading)));
}

// Goes out exactly as given; pending faults are neither applied nor counted down.
bool FrameServer::SendBytes(const std::vector<std::uint8_t>& frame) {
    std::lock_guard lock(mutex_);
    return SendLocked(frame);
}

bool FrameServer::WaitForProgram(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return client_ >= 0; });
}

bool FrameServer::ProgramConnected() const {
    std::lock_guard lock(mutex_);
    return client_ >= 0;
}

void FrameServer::CorruptNext(int frames) {
    std::lock_guard lock(mutex_);
    corrupt_ = frames;
}

void FrameServer::ShortenNext(int frames) {
    std::lock_guard lock(mutex_);
    shorten_ = frames;
}

void FrameServer::Unplug() {
    std::unique_lock lock(mutex_);
    // No longer connectable before the program notices the loss, or it would connect again at once.
    wantListening_ = false;
    Wake();
    // Waiting releases the lock, which the thread needs to close the listening socket. A program
    // accepted in the meantime is in client_ by then and is cut off below.
    changed_.wait(lock, [this] { return !listening_; });
    CloseFd(client_);
}

void FrameServer::Replug() {
    std::unique_lock lock(mutex_);
    wantListening_ = true;
    Wake();
    changed_.wait(lock, [this] { return listening_; });
}

void FrameServer::Play(R40Script script, std::chrono::milliseconds secondLength, int silentAfter) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
    secondLength_ = secondLength;
    silentAfter_ = silentAfter;
    nextSecond_ = 0;
    playStart_ = std::chrono::steady_clock::now();
    // The thread may be asleep without a time limit, or until a second of the previous script.
    Wake();
}

void FrameServer::StopPlaying() {
    std::lock_guard lock(mutex_);
    // No wake-up is needed: the thread looks at script_ again under the lock before it sends.
    script_.reset();
}

bool FrameServer::Playing() const {
    std::lock_guard lock(mutex_);
    return script_.has_value();
}

int FrameServer::FramesSent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void FrameServer::SetTrace(std::function<void(const R40Reading&)> trace) {
    std::lock_guard lock(mutex_);
    trace_ = std::move(trace);
}

}  // namespace ergosim
