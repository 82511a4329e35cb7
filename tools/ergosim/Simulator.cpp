/*
 * Plays the device end of a pseudo-terminal: one thread polls the master descriptor, cuts incoming
 * bytes into lines at CR, answers them from state guarded by mutex_, and writes the answers back.
 * Replies collect in pending_; timed ones wait in scheduled_ until MoveDue finds them due. Public
 * methods change this state from other threads and, where the loop must react, write to the wake_
 * eventfd so that poll returns. mutex_ is not recursive, so command handlers and trace callbacks
 * run after it is released. A profile with a sprint stream takes received bytes whole, before any
 * line handling.
 */
#include "ergosim/Simulator.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ergosim {

namespace {

constexpr char kFiller[] = "0123456789";
// What a terminal answers to the identity query ESC "[c".
constexpr char kTerminalAnswer[] = "\x1b[?1;";
// How often a line about to vanish looks whether the program has read its last bytes.
constexpr int kDrainCheckMs = 5;

// Strips spaces only, at both ends; a line of nothing but spaces becomes empty, because the first
// loop carries b up to e.
std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

// False when s is shorter than the prefix, so a bare "env" does not match "env " and keeps its own
// meaning in BuiltIn.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The names BuiltIn will store and answer from settings_; a name outside this list is never looked
// up there for a received line.
bool IsSetting(const std::string& name) {
    for (const char* known : {"ledbpm", "ledmet", "buzbpm", "buzmet", "belbpm", "belmet", "bpmala", "rpmref", "rpmmin"})
        if (name == known) return true;
    return false;
}

}  // namespace

// The thread is started last, once the descriptors, the profile and the script start times are in
// place, because Run uses them at once.
Simulator::Simulator(Profile profile) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        // A constructor that throws gets no destructor call, so each failure path closes what it
        // has opened so far.
        if (master_ >= 0) ::close(master_);
        throw std::runtime_error("no pseudo-terminal available");
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (slave_ < 0 || wake_ < 0) {
        if (slave_ >= 0) ::close(slave_);
        if (wake_ >= 0) ::close(wake_);
        ::close(master_);
        throw std::runtime_error("cannot open the pseudo-terminal's device side");
    }
    // The line starts raw, as a serial line does: no echo from the terminal layer.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    SetProfile(profile);
    heartRateStart_ = cadenceStart_ = Clock::now();
    thread_ = std::thread([this] { Run(); });
}

// wake_ is closed only after Disconnect has joined the thread, which polls that descriptor until
// it ends.
Simulator::~Simulator() {
    Disconnect();
    if (wake_ >= 0) ::close(wake_);
}

void Simulator::Stop() {
    // The flag is set before the wake-up; the other way round the thread could use up the wake-up,
    // still see stop_ false and go back to sleep.
    stop_ = true;
    Wake();
    // Also joins a thread that has already left its loop through HangUp. On a second call, as when
    // Disconnect precedes the destructor, there is nothing left to join.
    if (thread_.joinable()) thread_.join();
}

// The thread must be gone before the descriptors are closed, since it reads and writes them.
// Setting them to -1 makes a repeated call do nothing.
void Simulator::Disconnect() {
    Stop();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

// Both opens of the device side share one set of terminal attributes, so asking through slave_
// shows what the program set through its own descriptor. When slave_ is closed the query fails and
// the zeroed structure comes back.
termios Simulator::LineSettings() const {
    termios tio{};
    ::tcgetattr(slave_, &tio);
    return tio;
}

// Takes no lock, so it can be called with mutex_ held or from the sprint stream's callback. An
// eventfd accepts writes of exactly eight bytes, hence the uint64_t.
void Simulator::Wake() {
    const uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
}

// Starts a fresh sprint stream, or none, and resets the servo state. Other env variables,
// settings, handlers and readings survive a change of profile; of env_ only cmdtype is
// overwritten, and only when the profile gives one.
void Simulator::SetProfile(const Profile& profile) {
    std::lock_guard lock(mutex_);
    profile_ = profile;
    sprint_ = profile.sprint
                  ? std::make_shared<SprintStream>(*profile.sprint, Clock::now(), [this] { Wake(); })
                  : nullptr;
    servo_ = profile.servo;
    if (profile.cmdtype) {
        bool found = false;
        for (auto& [name, value] : env_)
            if (name == "cmdtype") value = *profile.cmdtype, found = true;
        if (!found) env_.emplace_back("cmdtype", *profile.cmdtype);
    }
    Wake();
}

Profile Simulator::GetProfile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

// Changes the current profile in place, so the next SetProfile overrides it.
void Simulator::SetNeverSilent(bool on) {
    std::lock_guard lock(mutex_);
    profile_.neverSilent = on;
    Wake();
}

// Script and start time change under one lock, so that no reading pairs a new script with an old
// start.
void Simulator::ScriptHeartRate(Script script) {
    std::lock_guard lock(mutex_);
    heartRate_ = std::move(script);
    heartRateStart_ = Clock::now();
}

void Simulator::ScriptCadence(Script script) {
    std::lock_guard lock(mutex_);
    cadence_ = std::move(script);
    cadenceStart_ = Clock::now();
}

// Sets the reading whatever the servo state is, unlike a received "power N", which is ignored
// while the servo is held off.
void Simulator::SetPower(int watts) {
    std::lock_guard lock(mutex_);
    power_ = watts;
}

void Simulator::SetForce(double force) {
    std::lock_guard lock(mutex_);
    force_ = force;
}

int Simulator::Power() const {
    std::lock_guard lock(mutex_);
    return power_;
}

double Simulator::Force() const {
    std::lock_guard lock(mutex_);
    return force_;
}

std::string Simulator::ServoState() const {
    std::lock_guard lock(mutex_);
    return servo_;
}

// An unknown variable and one with an empty value both give an empty string.
std::string Simulator::Env(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [n, value] : env_)
        if (n == name) return value;
    return "";
}

void Simulator::SetSetting(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    settings_[name] = value;
}

std::string Simulator::Setting(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto it = settings_.find(name);
    return it == settings_.end() ? "" : it->second;
}

// The key is compared with a line whose outer spaces are already trimmed, so a key that begins or
// ends with a space never matches.
void Simulator::OnCommand(const std::string& line, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[line] = std::move(handler);
}

void Simulator::ReplyTo(const std::string& line, const std::string& bytes) {
    OnCommand(line, [bytes](Simulator& sim, const std::string&) { sim.Send(bytes); });
}

void Simulator::Send(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    pending_ += bytes;
    Wake();
}

// The wake-up makes the loop work out its poll timeout again; otherwise it could sleep past the
// new moment.
void Simulator::SendAfter(std::chrono::milliseconds delay, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    SendAfterLocked(Clock::now() + delay, bytes);
    Wake();
}

// Expects the lock to be held. Entries with the same time are passed over before inserting, so
// texts due together go out in the order they were scheduled.
void Simulator::SendAfterLocked(Clock::time_point at, const std::string& bytes) {
    auto it = scheduled_.begin();
    while (it != scheduled_.end() && it->first <= at) ++it;
    scheduled_.insert(it, {at, bytes});
}

// Appends everything due to pending_ in time order, scheduled texts before sprint packets. The
// functions made by ScriptAt are used here while the lock is still held.
void Simulator::MoveDue() {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    auto it = scheduled_.begin();
    for (; it != scheduled_.end() && it->first <= now; ++it) pending_ += it->second;
    scheduled_.erase(scheduled_.begin(), it);
    if (sprint_)
        pending_ +=
            sprint_->Due(now, ScriptAt(cadence_, cadenceStart_), ScriptAt(heartRate_, heartRateStart_));
}

// The returned function keeps a reference to the script, not a copy, so it must not be used after
// the lock is released or the script replaced.
SprintStream::ValueAt Simulator::ScriptAt(const Script& script, Clock::time_point start) {
    return [&script, start](Clock::time_point at) {
        return ValueAt(script, std::chrono::duration_cast<std::chrono::milliseconds>(at - start));
    };
}

// Milliseconds until the next scheduled text or sprint packet, 0 when overdue, and -1, which poll
// takes as no limit, when nothing is planned.
int Simulator::PollTimeout() const {
    std::lock_guard lock(mutex_);
    std::optional<Clock::time_point> next;
    if (!scheduled_.empty()) next = scheduled_.front().first;
    // With no scheduled text the maximum time stands in, so the stream's time wins the comparison.
    if (sprint_) next = std::min(next.value_or(Clock::time_point::max()), sprint_->NextDue(Clock::now()));
    if (!next) return -1;
    // Rounded up: with 2.3 ms left the loop sleeps 3 ms. Rounding down would wake it early and
    // make it spin through zero timeouts until the moment came.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The caller shares ownership, so the stream stays alive even if SetProfile replaces it meanwhile.
std::shared_ptr<SprintStream> Simulator::Sprint() const {
    std::lock_guard lock(mutex_);
    return sprint_;
}

// Drops a half-received line, so that it cannot run into the terminal's answer. env_ and settings_
// are kept, as in a device that stores them.
void Simulator::PowerCycle() {
    std::lock_guard lock(mutex_);
    boot_ = Boot::AwaitingTerminal;
    line_.clear();
    pending_ += "\x1b[c";
    Wake();
}

int Simulator::Reboots() const {
    std::lock_guard lock(mutex_);
    return reboots_;
}

void Simulator::SendReply(const std::string& text) {
    std::lock_guard lock(mutex_);  // the prompt belongs to the profile, which another thread may replace
    pending_ += Framed(text);
    Wake();
}

// Reads the profile's prompt, so the lock must be held. With the prompt ">" the text "70" becomes
// "70", CR, LF, ">".
std::string Simulator::Framed(const std::string& text) const { return text + "\r\n" + profile_.prompt; }

std::vector<Simulator::Received> Simulator::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// Joins the chunks, so a command that arrived in two reads can still be found as one text.
std::string Simulator::ReceivedBytes() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const auto& r : log_) all += r.bytes;
    return all;
}

void Simulator::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

namespace {
// Counts without overlap, since each search resumes behind the last match: "aa" occurs twice in
// "aaaa".
size_t Occurrences(const std::string& all, const std::string& text) {
    size_t count = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++count;
    return count;
}
}  // namespace

// Returns at once when the log already holds enough matches. The wait gives up the mutex, which
// lets the simulator's thread add to the log, and every new chunk leads to a recount over the
// whole log. ClearLog therefore starts the count afresh.
bool Simulator::WaitForReceived(const std::string& text, std::chrono::milliseconds timeout, size_t times) const {
    std::unique_lock lock(mutex_);
    return received_.wait_for(lock, timeout, [&] {
        std::string all;
        for (const auto& r : log_) all += r.bytes;
        return Occurrences(all, text) >= times;
    });
}

size_t Simulator::CountReceived(const std::string& text) const { return Occurrences(ReceivedBytes(), text); }

void Simulator::SetTrace(std::function<void(bool, const std::string&)> trace) {
    std::lock_guard lock(mutex_);
    trace_ = std::move(trace);
}

void Simulator::Run() {
    // An exception that left the thread's function would end the whole process, so it is reported
    // here and only the simulator stops.
    try {
        char buffer[4096];
        while (!stop_) {
            MoveDue();
            int timeout = PollTimeout();
            bool wantOut;
            {
                std::lock_guard lock(mutex_);
                if (hangUpWhenRead_) {
                    // The hang-up waits for the program to read. No event announces that, so the
                    // loop looks again after at most kDrainCheckMs.
                    if (ProgramHasReadAll()) {
                        HangUp();
                        break;
                    }
                    timeout = timeout < 0 ? kDrainCheckMs : std::min(timeout, kDrainCheckMs);
                }
                // An unset vanishAfter_ compares unequal to 0 and so allows writing; a budget that
                // has run down to 0 forbids it, even with bytes left in pending_.
                wantOut = (!pending_.empty() || profile_.neverSilent || streamRate_ > 0) && vanishAfter_ != 0u;
                if (const auto delay = PacingDelay(); wantOut && delay.count() > 0) {
                    // POLLOUT is left out while a paced byte has to wait: the master is nearly
                    // always writable, so poll would return immediately and the loop would spin.
                    // The timeout wakes it instead.
                    wantOut = false;
                    const int paced = static_cast<int>(delay.count());
                    timeout = timeout < 0 ? paced : std::min(timeout, paced);
                }
            }
            pollfd fds[2] = {{master_, static_cast<short>(POLLIN | (wantOut ? POLLOUT : 0)), 0}, {wake_, POLLIN, 0}};
            if (::poll(fds, 2, timeout) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[1].revents & POLLIN) {
                // Reading sets the eventfd's counter back to zero; without it each later poll
                // would return immediately. Several wake-ups merge into one.
                uint64_t count;
                (void)!::read(wake_, &count, sizeof count);
            }
            if (stop_) break;
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) OnBytes(std::string(buffer, static_cast<size_t>(n)));
            }
            if (fds[0].revents & POLLOUT) WriteSome();
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) ::usleep(10000);  // not expected while slave_ is open
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ergosim: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ergosim: unknown failure\n");
    }
}

void Simulator::WriteSome() {
    std::function<void(bool, const std::string&)> trace;
    std::string chunk;
    {
        std::lock_guard lock(mutex_);
        // Filler is made only when no reply waits, so replies go ahead of it. An endless stream
        // adds one digit per turn, to match its pacing, while neverSilent adds 256 at a time.
        if (pending_.empty() && (profile_.neverSilent || streamRate_ > 0)) {
            for (int i = 0; i < (streamRate_ > 0 ? 1 : 256); ++i) pending_ += kFiller[fillerPos_++ % (sizeof kFiller - 1)];
        }
        // Checked again because another thread may have changed the pacing since poll was
        // prepared.
        if (pending_.empty() || PacingDelay().count() > 0) return;
        const bool paced = bytePause_.count() > 0 || streamRate_ > 0;
        size_t size = paced ? 1 : pending_.size();
        // Cuts the write at the remaining budget: with 5 bytes left and 12 pending, 5 go out and
        // HangUp later discards the other 7.
        if (vanishAfter_) size = std::min(size, *vanishAfter_);
        const ssize_t n = size ? ::write(master_, pending_.data(), size) : 0;
        // The master is non-blocking, so a full line fails here. pending_ is untouched and the
        // next turn tries again; after a partial write only the accepted bytes are removed.
        if (n < 0) return;
        chunk = pending_.substr(0, static_cast<size_t>(n));
        pending_.erase(0, static_cast<size_t>(n));
        if (paced)
            nextWrite_ = Clock::now() + (streamRate_ > 0 ? std::chrono::milliseconds(1000 / streamRate_) : bytePause_);
        if (vanishAfter_ && (*vanishAfter_ -= static_cast<size_t>(n)) == 0) hangUpWhenRead_ = true;
        trace = trace_;
    }
    // Called without the lock, so that the callback may use the simulator's own methods.
    if (trace) trace(false, chunk);
}

std::chrono::milliseconds Simulator::PacingDelay() const {
    if (bytePause_.count() == 0 && streamRate_ == 0) return std::chrono::milliseconds(0);
    const auto now = Clock::now();
    if (now >= nextWrite_) return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(nextWrite_ - now);
}

bool Simulator::ProgramHasReadAll() const {
    // A poll of the slave first moves bytes still on their way in the kernel
    // into its input queue; without it the count can miss bytes just written.
    pollfd slave{slave_, POLLIN, 0};
    // A failure here or in the query below counts as not yet read, which puts off the hang-up
    // instead of losing bytes.
    if (::poll(&slave, 1, 0) < 0) return false;
    int unread = 0;
    return ::ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0;
}

void Simulator::HangUp() {
    // The program's side sees the hang-up once no descriptor of the pair is open.
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
    pending_.clear();
    // Ends the loop but cannot join, since this is the thread itself; Stop does that later.
    stop_ = true;
}

// The seed fixes the whole sequence, so the same seed and the same commands give the same random
// replies.
void Simulator::SetRandomReplies(bool on, bool withFlowControl, unsigned seed) {
    std::lock_guard lock(mutex_);
    randomReplies_ = on;
    randomFlowControl_ = withFlowControl;
    randomState_ = seed;
}

void Simulator::SetBytePause(std::chrono::milliseconds pause) {
    std::lock_guard lock(mutex_);
    bytePause_ = pause;
    Wake();
}

void Simulator::SetEndlessStream(int bytesPerSecond) {
    std::lock_guard lock(mutex_);
    // The upper limit of 1000 keeps the pause of 1000 / rate at 1 ms or more; a negative rate
    // turns the stream off.
    streamRate_ = std::max(0, std::min(bytesPerSecond, 1000));
    Wake();
}

void Simulator::VanishAfter(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    vanishAfter_ = bytes;
    Wake();
}

// The arrival time is taken before the bytes are handled, so the log does not include the handling
// time.
void Simulator::OnBytes(const std::string& bytes) {
    const Clock::time_point arrived = Clock::now();
    std::function<void(bool, const std::string&)> trace;
    {
        std::lock_guard lock(mutex_);
        trace = trace_;
    }
    if (trace) trace(true, bytes);
    HandleBytes(bytes, arrived);
    // Only now do the bytes count as received: a test that waits for a command
    // and then asks for its effect (a variable set, a reboot counted) must see it.
    {
        std::lock_guard lock(mutex_);
        log_.push_back({arrived, bytes});
    }
    received_.notify_all();
    Wake();
}

void Simulator::HandleBytes(const std::string& bytes, Clock::time_point arrived) {
    // A sprint stream gets the raw bytes with their arrival time; echo, command lines and handlers
    // play no part.
    if (const std::shared_ptr<SprintStream> sprint = Sprint()) {
        sprint->OnReceived(bytes, arrived);
        return;
    }

    // Byte by byte, so that echo and replies interleave as on a real line.
    for (const char c : bytes) {
        std::string line;
        {
            std::lock_guard lock(mutex_);
            if (Clock::now() < rebootedAt_ + profile_.rebootSilence) continue;  // still restarting
            if (profile_.mute) continue;
            // The echo is queued before the line is handled, so it precedes the reply. A received
            // CR is echoed as CR LF.
            if (profile_.echo) pending_ += c == '\r' ? std::string("\r\n") : std::string(1, c);
            if (c != '\r') {
                if (c != '\n' && c != 17 && c != 19) line_ += c;  // LF ends "AT\r\n"; 17 and 19 are flow control
                // A terminal answer without a line end can be recognised only by its content, so
                // the line is compared after each byte.
                if (boot_ == Boot::AwaitingTerminal && profile_.terminalAnswerUnended && line_ == kTerminalAnswer) {
                    boot_ = Boot::Shell;
                    line_.clear();
                    pending_ += ">";
                }
                continue;
            }
            line = TrimBlanks(line_);
            line_.clear();
        }
        // Called with the lock released, because OnLine takes it again.
        OnLine(line);
    }
}

// The boot shell sees the line first, then comes "reboot", then the added handlers, then random
// replies, and last the built-in commands.
void Simulator::OnLine(const std::string& line) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        if (Shell(line)) return;
        if (line == "reboot") {
            ++reboots_;
            rebootedAt_ = Clock::now();
            return;
        }
        const auto it = handlers_.find(line);
        if (it == handlers_.end()) {
            // A command shell shows its prompt after every line, also when it has nothing to say.
            const size_t before = pending_.size();
            if (randomReplies_) {
                randomState_ = randomState_ * 1103515245u + 12345u;
                // The length is 1 plus a remainder of 0 to 63. With seed 1 the first state is
                // 1103527590, its upper part 16838, the remainder 6, so the first reply has 7
                // bytes.
                for (unsigned n = 1 + (randomState_ >> 16) % 64; n > 0; --n) {
                    randomState_ = randomState_ * 1103515245u + 12345u;
                    char c = static_cast<char>(randomState_ >> 16);
                    if (!randomFlowControl_ && (c == 17 || c == 19)) c = '?';
                    pending_ += c;
                }
                // The command is not carried out in this mode: no reading or variable changes.
                return;
            }
            BuiltIn(line);
            // An unchanged length means that BuiltIn queued nothing. "cal" counts as silent too,
            // since its lines go to scheduled_, so the prompt precedes them.
            if (pending_.size() == before) pending_ += profile_.prompt;
            return;
        }
        handler = it->second;
    }
    // The handler is a copy and runs unlocked: it may call Send, which takes the lock, or even
    // replace itself.
    handler(*this, line);
}

// Returns true when the line has been dealt with here, false when the running firmware should
// handle it.
bool Simulator::Shell(const std::string& line) {
    if (boot_ == Boot::AwaitingTerminal) {
        if (line == kTerminalAnswer) {
            boot_ = Boot::Shell;
            pending_ += ">";
        }
        return true;  // nothing else is understood before the terminal has answered
    }
    if (boot_ != Boot::Shell) return false;
    if (line == "env cmdtype") {
        std::string value = "0";
        for (const auto& [name, v] : env_)
            if (name == "cmdtype") value = v;
        pending_ += "cmdtype=";
        // The name goes out at once and the digit with the prompt only after the profile's delay,
        // so the program sees this reply in two parts.
        SendAfterLocked(Clock::now() + profile_.cmdtypeDigitDelay, value + "\r\n>");
    } else if (StartsWith(line, "env cmdtype=")) {
        BuiltIn(line);
        pending_ += ">";
    } else if (line == "save") {
        pending_ += ">";
    } else if (line == "reboot") {
        ++reboots_;
        // The firmware runs from here on, without a prompt. rebootedAt_ stays as it was, so this
        // reboot starts no silent time.
        boot_ = Boot::Running;
    } else {
        pending_ += ">";
    }
    return true;
}

void Simulator::StartCalibration() {
    auto at = Clock::now();
    bool failed = false;
    for (const auto& [after, text] : profile_.calibration) {
        // Each delay counts from the line before: delays of 100 and 200 ms send the lines after
        // 100 and 300 ms.
        at += after;
        SendAfterLocked(at, text + "\r\n");
        failed = failed || text.find("ERROR") != std::string::npos;
    }
    // A line containing "ERROR" marks the calibration as failed and leaves the variables alone.
    // Otherwise they are set right away, before the lines have gone out.
    if (failed) return;
    for (const auto& [pot, value] : profile_.calibratedPots) {
        bool found = false;
        for (auto& [name, v] : env_)
            if (name == pot) v = value, found = true;
        if (!found) env_.emplace_back(pot, value);
    }
}

// Reads shared state, so the lock must be held. Names other than the first three are taken as
// force, rounded to a whole number: 24.6 gives 25.
std::string Simulator::Reading(const std::string& command) {
    const auto now = Clock::now();
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    int value = 0;
    const char* tag = "";
    if (command == "pedal") {
        value = ValueAt(cadence_, duration_cast<milliseconds>(now - cadenceStart_)), tag = "rpmres";
    } else if (command == "pulse") {
        value = ValueAt(heartRate_, duration_cast<milliseconds>(now - heartRateStart_)), tag = "bpmres";
    } else if (command == "power") {
        value = power_, tag = "pwrres";
    } else {
        value = static_cast<int>(std::lround(force_)), tag = "frcres";
    }
    if (!profile_.v10Readings) return std::to_string(value);
    char text[32];
    // Padded to four digits: a cadence of 70 reads "rpmres=0070", where the plain form is "70".
    std::snprintf(text, sizeof text, "%s=%04d", tag, value);
    return text;
}

void Simulator::BuiltIn(const std::string& line) {
    // No text means no answer at all, and OnLine then adds the bare prompt. An empty text still
    // sends CR LF and the prompt, which is how "save" is acknowledged.
    auto reply = [&](const std::optional<std::string>& text) {
        if (text) pending_ += Framed(*text);
    };
    if (line == "id") {
        reply(profile_.id);
    } else if (line == "AT") {
        reply(profile_.at);
    } else if (line == "modelname") {
        reply(profile_.modelname);
    } else if (line == "cmdtype") {
        // The profile decides whether there is an answer, but the value comes from env_, so a
        // change made by "env cmdtype=N" shows.
        if (profile_.cmdtype) {
            std::string value;
            for (const auto& [name, v] : env_)
                if (name == "cmdtype") value = v;
            reply(value);
        }
    } else if (line == "pedal" || line == "pulse" || line == "power" || line == "force") {
        reply(Reading(line));
    } else if (line == "kp") {
        reply(profile_.kp);
    } else if (line == "servo") {
        // The held-off state is reported as a plain "off", so the program cannot tell the two
        // apart by asking.
        if (!servo_.empty()) reply(servo_ == kServoHeldOff ? std::string("off") : servo_);
    } else if (line == "servo mode") {
        static const char* const modes[] = {"Force in Newtons.", "Force in kp.",      "Power in watts.",
                                            "Power in kpm/min.", "Vo2 in ml/min/kg.", "Vo2 in l/min.",
                                            "Heart trainer. (BPM)"};
        for (const auto& [name, value] : env_) {
            // A value that is not a number becomes 0 and gets no answer; srvmode 3 answers "Power
            // in watts."
            const int mode = name == "srvmode" ? std::atoi(value.c_str()) : 0;
            if (mode >= 1 && mode <= 7) reply(std::string(modes[mode - 1]));
        }
    } else if (line == "servo on" || line == "servo off") {
        // Has an effect only when the servo is plainly on or off; a held-off servo cannot be
        // switched by command.
        if (servo_ == "on" || servo_ == "off") servo_ = line.substr(6);
    } else if (StartsWith(line, "power ")) {
        // An unpowered brake measures what the person pedals, not what is asked of it.
        if (servo_ != kServoHeldOff) power_ = std::atoi(line.c_str() + 6);
    } else if (StartsWith(line, "force ")) {
        const char* text = line.c_str() + 6;
        // Ignores the locale, so the decimal sign is a point: "force 2.5" stores 2.5. Text that is
        // not a number leaves force_ unchanged.
        if (servo_ != kServoHeldOff) std::from_chars(text, line.c_str() + line.size(), force_);
    } else if (line == "env") {
        std::string listing;
        for (const auto& [name, value] : env_) listing += name + "=" + value + "\r\n";
        pending_ += listing + profile_.prompt;
    } else if (StartsWith(line, "env ")) {
        const std::string rest = line.substr(4);
        // Splits at the first "=", so "env a=b=c" stores "b=c" under "a". Storing gives no reply
        // of its own.
        const auto eq = rest.find('=');
        if (eq != std::string::npos) {
            const std::string name = rest.substr(0, eq), value = rest.substr(eq + 1);
            bool found = false;
            for (auto& [n, v] : env_)
                if (n == name) v = value, found = true;
            if (!found) env_.emplace_back(name, value);
        } else {
            for (const auto& [name, value] : env_)
                if (name == rest) reply(name + "=" + value);
        }
    } else if (IsSetting(line)) {
        if (const auto it = settings_.find(line); it != settings_.end()) reply(it->second);
    } else if (const auto space = line.find(' '); space != std::string::npos && IsSetting(line.substr(0, space))) {
        // Everything after the first space is stored as text, unchecked, and comes back the same
        // way when the name is asked.
        settings_[line.substr(0, space)] = line.substr(space + 1);
    } else if (line == "save") {
        reply(std::string());
    } else if (line == "cal") {
        StartCalibration();
    }
}

}  // namespace ergosim
