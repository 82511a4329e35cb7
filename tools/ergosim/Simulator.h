#pragma once
#include <termios.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ergosim/Profile.h"
#include "ergosim/Script.h"
#include "ergosim/SprintStream.h"

namespace ergosim {

// A simulated ergometer on a pseudo-terminal. The program opens SlavePath() as
// its serial port; the simulator reads the commands on the other side, logs
// every byte with its arrival time and answers as its Profile says. Replies go
// out in one write, so they never contain a gap.
//
// Commands it knows: "id", "cmdtype", "AT" (+LF), "modelname", "pedal", "pulse",
// "power", "force", "servo", "servo on|off", "power N", "force X", "env",
// "env NAME", "env NAME=VALUE", "save", "cal" (the profile's calibration lines), and the
// signalling settings (ledbpm, ledmet, buzbpm, buzmet, belbpm, belmet, bpmala, rpmref,
// rpmmin): "NAME" answers the stored value, "NAME VALUE" stores it; "servo mode" names the
// mode of "env srvmode" (1..7); "kp" (the profile's reading); "reboot" (no answer, and deaf for
// the profile's reboot silence). Anything else, "remote" among them, gets no answer (but the echo
// and the prompt, when the profile has them). OnCommand adds or replaces commands.
//
// PowerCycle() switches it off and on: it asks for a terminal identity (ESC "[c"),
// and after the answer ESC "[?1;" CR LF (or without line end, as the profile says)
// runs its command shell (prompt ">"),
// which knows "env cmdtype", "env cmdtype=N", "save" and "reboot".
class Simulator {
public:
    using Clock = std::chrono::steady_clock;
    struct Received {
        Clock::time_point at;
        std::string bytes;
    };
    // Runs on the simulator's thread for a received command line (without CR).
    using Handler = std::function<void(Simulator&, const std::string& line)>;

    // Opens the pseudo-terminal and starts answering; throws std::runtime_error
    // when no pseudo-terminal can be had.
    explicit Simulator(Profile profile = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // The line settings the program gave the port.
    termios LineSettings() const;
    // Pulls the plug: the program's side of the line hangs up.
    void Disconnect();

    void SetProfile(const Profile& profile);
    Profile GetProfile() const;
    void SetNeverSilent(bool on);

    // Readings. Power and force also follow the "power N" / "force X" commands.
    void SetHeartRate(int bpm) { ScriptHeartRate({{std::chrono::milliseconds(0), bpm}}); }
    void SetCadence(int rpm) { ScriptCadence({{std::chrono::milliseconds(0), rpm}}); }
    // Scripts run from the moment they are set.
    void ScriptHeartRate(Script script);
    void ScriptCadence(Script script);
    void SetPower(int watts);
    void SetForce(double force);
    int Power() const;
    double Force() const;
    std::string ServoState() const;
    std::string Env(const std::string& name) const;
    // The signalling settings; an unset one is not answered.
    void SetSetting(const std::string& name, const std::string& value);
    std::string Setting(const std::string& name) const;

    // Additions: `line` (exact, leading blanks removed) runs the handler instead of
    // the built-in answer. ReplyTo sends fixed bytes, unframed.
    void OnCommand(const std::string& line, Handler handler);
    void ReplyTo(const std::string& line, const std::string& bytes);
    // Queues bytes for the program, unframed / as a reply with CR LF and prompt.
    void Send(const std::string& bytes);
    void SendAfter(std::chrono::milliseconds delay, const std::string& bytes);
    void SendReply(const std::string& text);

    // The bytes received so far, in arrival order.
    std::vector<Received> Log() const;
    std::string ReceivedBytes() const;
    void ClearLog();
    // Waits until the received bytes contain `text` (at least `times` times).
    bool WaitForReceived(const std::string& text, std::chrono::milliseconds timeout, size_t times = 1) const;
    // How often `text` occurs in the received bytes.
    size_t CountReceived(const std::string& text) const;

    void PowerCycle();
    // How often the command shell, or the running firmware, was told to reboot.
    int Reboots() const;
    // Fault modes, for tests of what the program does with a bad line.
    // Every command is answered by 1 to 64 random bytes instead of its reply;
    // XON and XOFF (0x11, 0x13) are among them only `withFlowControl`.
    void SetRandomReplies(bool on, bool withFlowControl = false, unsigned seed = 1);
    // Replies go out a byte at a time with `pause` between the bytes (0: in one write).
    void SetBytePause(std::chrono::milliseconds pause);
    // Digits without a line end at `bytesPerSecond` (0: off), whatever is asked.
    void SetEndlessStream(int bytesPerSecond);
    // The line hangs up once `bytes` more bytes have gone out, mid-reply if so,
    // and the program has read them: a pseudo-terminal's hang-up throws away
    // what the other side has not read yet.
    void VanishAfter(std::size_t bytes);

    // The packet stream of the sprint profile; null for the other profiles.
    std::shared_ptr<SprintStream> Sprint() const;

    // Called on the simulator's thread with every chunk in (true) and out (false).
    void SetTrace(std::function<void(bool incoming, const std::string& bytes)> trace);

private:
    void Run();
    void Stop();
    void OnBytes(const std::string& bytes);
    void HandleBytes(const std::string& bytes, Clock::time_point arrived);
    void OnLine(const std::string& line);
    void BuiltIn(const std::string& line);  // called with the lock held
    std::string Reading(const std::string& command);
    std::string Framed(const std::string& text) const;
    bool Shell(const std::string& line);  // called with the lock held
    void StartCalibration();              // called with the lock held
    void SendAfterLocked(Clock::time_point at, const std::string& bytes);
    void MoveDue();
    // The script's value at a moment; called with the lock held.
    static SprintStream::ValueAt ScriptAt(const Script& script, Clock::time_point start);
    int PollTimeout() const;
    void Wake();
    void WriteSome();
    // How long the next write must wait (pacing); zero when it may go now.
    std::chrono::milliseconds PacingDelay() const;  // called with the lock held
    void HangUp();                                  // called with the lock held, on the simulator's thread
    // Whether nothing written waits unread on the program's side of the line.
    bool ProgramHasReadAll() const;

    int master_ = -1;
    int slave_ = -1;  // kept open so the master never sees a hang-up between the program's opens
    int wake_ = -1;
    std::string slavePath_;

    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    Profile profile_;
    std::string servo_;
    Script heartRate_, cadence_;
    Clock::time_point heartRateStart_, cadenceStart_;
    int power_ = 0;
    double force_ = 0;
    std::vector<std::pair<std::string, std::string>> env_;
    std::map<std::string, std::string> settings_;
    std::map<std::string, Handler> handlers_;
    std::vector<Received> log_;
    std::string line_;
    std::string pending_;
    std::vector<std::pair<Clock::time_point, std::string>> scheduled_;  // in time order
    enum class Boot { Running, AwaitingTerminal, Shell } boot_ = Boot::Running;
    int reboots_ = 0;
    Clock::time_point rebootedAt_{};
    std::size_t fillerPos_ = 0;
    bool randomReplies_ = false;
    bool randomFlowControl_ = false;
    unsigned randomState_ = 1;
    std::chrono::milliseconds bytePause_{0};
    int streamRate_ = 0;
    Clock::time_point nextWrite_{};
    std::optional<std::size_t> vanishAfter_;
    bool hangUpWhenRead_ = false;
    std::function<void(bool, const std::string&)> trace_;
    std::shared_ptr<SprintStream> sprint_;

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ergosim
