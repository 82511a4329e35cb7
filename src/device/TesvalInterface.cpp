/*
 * Turns the program's settings and queries into command texts on the owned connection. The setters
 * write and return, while the text exchanges write, in some cases pause, and then read the reply.
 * Since a new command drops unread input, a reply must be read before the next command goes out.
 * The constructor brings the line into a known state first, so the protocol variants can start
 * measuring at once.
 */
#include "device/TesvalInterface.h"

#include <charconv>
#include <thread>

#include "base/PlausibleReading.h"
#include "device/Flywheel.h"

namespace {

// Fixed, two decimals, always '.': the program's own number format uses ','
// and the C locale must not be touched from this thread.
std::string ForceText(double force) {
    char text[64];
    // A force of 2.5 becomes "2.50". A number that needs more than the 64 characters makes
    // to_chars report an error, and "0.00" is used instead.
    const auto result = std::to_chars(text, text + sizeof text, force, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.00");
}

}  // namespace

TesvalInterface::TesvalInterface(std::unique_ptr<ComPortConnection> connection)
    : connection_(std::move(connection)) {
    SetBelBpm(false);
    connection_->Purge();
    connection_->WriteText("check\r check\r check\r check\r");
    // The two extra characters go out only when the word comes back; on a silent line the reply is
    // empty, find gives npos and they are skipped.
    if (connection_->ReadAll().find("check") != std::string::npos) {
        connection_->WriteChar(20);
        connection_->WriteChar(13);
    }
    // Leftovers of the four checks must not be taken for the answer to the first real command.
    connection_->Purge();
    specialMode_ = false;
    SetBelBpm(false);
}

TesvalInterface::~TesvalInterface() = default;

void TesvalInterface::Pause(std::chrono::milliseconds duration) const { std::this_thread::sleep_for(duration); }

std::string TesvalInterface::GetId() {
    connection_->Purge();
    connection_->WriteText("id\r");
    return connection_->ReadAll();
}

void TesvalInterface::SetBelBpm(bool on) { connection_->WriteText(on ? "belbpm on\r" : "belbpm off\r"); }

// The flywheel setting is read at each call, so a changed setting takes effect with the next
// command. CommandForce converts the value first, and the text is made from its result.
void TesvalInterface::SetForce(float force) {
    connection_->WriteText("force " + ForceText(Flywheel::CommandForce(force, Flywheel::Setting())) + "\r");
}

void TesvalInterface::SetMetronomeLed(bool on) { connection_->WriteText(on ? "ledmet on\r" : "ledmet off\r"); }

void TesvalInterface::SetRpmRef(unsigned rpm) { connection_->WriteText("rpmref " + std::to_string(rpm) + "\r"); }

void TesvalInterface::SetPower(unsigned watts) {
    connection_->WriteText("power " + std::to_string(Flywheel::CommandWatts(watts, Flywheel::Setting())) + "\r");
}

void TesvalInterface::SetPulseRef(unsigned bpm) { connection_->WriteText("pulse ref " + std::to_string(bpm) + "\r"); }

void TesvalInterface::SetServo(bool on) { connection_->WriteText(on ? "servo on\r" : "servo off\r"); }

// The pause comes before the write, to keep a distance from the command sent before. An exception
// ends here, so the caller is not told of a failure.
void TesvalInterface::SetEnv(const std::string& name, const std::string& value) {
    try {
        Pause(connection_->Timing().commandPause);
        connection_->WriteText("env " + name + "=" + value + "\r");
    } catch (...) {
    }
}

void TesvalInterface::SetName(const std::string& name) {
    try {
        Pause(connection_->Timing().commandPause);
        connection_->WriteText("env name=" + name + "\r");
    } catch (...) {
    }
}

void TesvalInterface::Calibrate() { connection_->WriteText("cal\r"); }

// The echo test compares the whole reply with the command without its CR. A reply that holds the
// echo and more text is returned unchanged, and silence gives an empty string.
std::string TesvalInterface::SendCommand(const std::string& command) {
    try {
        connection_->WriteText(command + "\r");
        std::string reply = connection_->ReadAll();
        return reply == command ? kNotDefined : reply;
    } catch (...) {
        return "0";
    }
}

std::string TesvalInterface::GetEnv(const std::string& name) {
    try {
        Pause(connection_->Timing().commandPause);
        connection_->WriteText(name + "\r");
        const std::string reply = connection_->ReadAll();

        // The window below is measured from the echo, not from the '=': a value
        // is cut short when the echo comes late in the reply.
        const size_t equals = reply.find('=');
        // Without '=' the value starts at 0, so a bare echo is cut down to the name itself and
        // ends as kNotDefined below. Otherwise start is at most the reply's size, so substr cannot
        // throw.
        const size_t start = equals == std::string::npos ? 0 : equals + 1;
        const size_t echo = reply.find(name + "\r\n");
        const size_t echoPosition = echo == std::string::npos ? 0 : echo + 1;  // counted from 1
        // Asked for "name", the reply "name\r\nname=Bob\r\n" has 16 characters, '=' at 10 and the
        // echo at 0. That gives substr(11, 15), which is "Bob\r\n", and the cut at the CR leaves
        // "Bob".
        std::string value = reply.substr(start, reply.size() - echoPosition);

        const size_t cr = value.find('\r');
        // A value counts only when a CR ends it; with no CR, or with the CR at once, the result is
        // empty.
        value = (cr == std::string::npos || cr == 0) ? std::string() : value.substr(0, cr);
        return value == name ? kNotDefined : value;
    } catch (...) {
        return "0";
    }
}

std::string TesvalInterface::GetEnvListing() {
    try {
        Pause(connection_->Timing().commandPause);
        connection_->WriteText("env\r");
        // The listing gets extra time to arrive, because ReadAll is called just once.
        Pause(connection_->Timing().listingPause);
        const std::string reply = connection_->ReadAll();
        const size_t echo = reply.find("env\r\n");
        // The 5 is the length of "env\r\n". Anything in front of the echo is dropped with it;
        // without an echo the whole reply is returned.
        return echo == std::string::npos ? reply : reply.substr(echo + 5);
    } catch (...) {
        return "0";
    }
}

std::string TesvalInterface::ReadReply() { return connection_->ReadAll(); }

// Power is to be passed after flywheel scaling, as both ReadValues implementations do.
bool TesvalInterface::IsPlausibleReading(int rpm, int pulse, int power) {
    return plausible_reading::Cadence(rpm) && plausible_reading::HeartRate(pulse) &&
           plausible_reading::Power(power);
}

// An empty reply passes, and so does a tab. Callers must therefore detect missing values by
// themselves.
bool TesvalInterface::IsCleanReply(const std::string& reply) {
    for (const char c : reply) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 32 || byte > 126) && c != '\r' && c != '\n' && c != '\t') return false;
    }
    return true;
}
