/*
 * Speaks the ergometer's text protocol over the one connection it owns. Queries write a command
 * and read what comes back, while the setters only write, so an answer to them stays in the input
 * for the next read or purge. SendCommand, SendSetting and the env operations catch exceptions;
 * the other operations let them through to the caller.
 */
#include "service/TesvalInterface.h"

#include <algorithm>
#include <stdexcept>

TesvalInterface::TesvalInterface(std::unique_ptr<ComPortConnection> connection)
    : connection_(std::move(connection)), timing_(ServiceTiming::Current()) {
    // The member is tested, as the parameter has been moved from by now.
    if (!connection_) throw std::invalid_argument("an ergometer interface needs a connection");
    connection_->Purge();
    connection_->WriteText("check\r check\r check\r check\r");
    // An ergometer that echoes is in its terminal shell; DC4 and CR take it out of it.
    if (connection_->ReadAll().find("check") != std::string::npos) {
        connection_->WriteChar(20);
        connection_->WriteChar(13);
    }
    connection_->Purge();
    specialMode_ = false;
    SetBelBpm(false);
}

TesvalInterface::~TesvalInterface() = default;

// Adds no line end: the caller puts the "\r" into `command`.
std::string TesvalInterface::Exchange(const std::string& command) {
    connection_->WriteText(command);
    return connection_->ReadAll();
}

void TesvalInterface::SetBelBpm(bool on) { connection_->WriteText(on ? "belbpm on\r" : "belbpm off\r"); }

std::string QueryIdentity(ComPortConnection& connection, const ServiceTiming& timing, ServiceTiming::ms pause) {
    std::string reply;
    for (int attempt = 0; attempt < 5 && reply.empty(); ++attempt) {
        // Clears older input, which would otherwise pass for the identity.
        connection.Purge();
        connection.WriteText("id\r");
        timing.Pause(pause);
        reply = connection.ReadAll();
    }
    return reply;
}

std::string TesvalInterface::GetId() { return QueryIdentity(*connection_, timing_, timing_.getIdPause); }

void TesvalInterface::SetRemote() { connection_->WriteText("remote\r"); }

void TesvalInterface::SetServo(bool on) { connection_->WriteText(on ? "servo on\r" : "servo off\r"); }

std::string TesvalInterface::SendCommand(const std::string& command) {
    try {
        const std::string reply = Exchange(command + "\r");
        return reply == command ? kNotDefined : reply;
    } catch (const std::exception&) {
        // A caught exception gives the same text as a genuine "0" reply.
        return "0";
    }
}

void TesvalInterface::SetEnv(const std::string& name, const std::string& value) {
    try {
        timing_.Pause(timing_.envPause);
        connection_->WriteText("env " + name + "=" + value + "\r");
    } catch (const std::exception&) {
    }
}

// For "env pot0" the reply "env pot0\r\npot0=512" has its "=" at 14, so the value starts at 15 and
// is "512". A reply without "=" is taken from its beginning.
std::string TesvalInterface::GetEnv(const std::string& query) {
    try {
        timing_.Pause(timing_.envPause);
        const std::string reply = Exchange(query + "\r");
        // The value starts after the first "="; when the reply opens with the echoed
        // query, the echo's length is what is left out of the count.
        const size_t echo = reply.find(query + "\r\n");
        const size_t echoPosition = echo == std::string::npos ? 0 : echo + 1;
        const size_t eq = reply.find('=');
        const size_t start = eq == std::string::npos ? 0 : eq + 1;
        const std::string value = reply.substr(std::min(start, reply.size()), reply.size() - echoPosition);
        return value == query ? kNotDefined : value;
    } catch (const std::exception&) {
        return "0";
    }
}

std::string TesvalInterface::GetEnvListing() {
    try {
        timing_.Pause(timing_.envPause);
        connection_->WriteText("env\r");
        // Exchange is not used here because it would read at once, without this wait.
        timing_.Pause(timing_.listingPause);
        const std::string reply = connection_->ReadAll();
        const size_t echo = reply.find("env\r\n");
        return echo == std::string::npos ? reply : reply.substr(echo + 5);
    } catch (const std::exception&) {
        return "0";
    }
}

void TesvalInterface::SendSetting(const std::string& name, const std::string& value) {
    try {
        timing_.Pause(timing_.envPause);
        connection_->WriteText(name + " " + value + "\r");
    } catch (const std::exception&) {
    }
}

void TesvalInterface::Calibrate() { connection_->WriteText("cal\r"); }

std::string TesvalInterface::ReadReply() { return connection_->ReadAll(); }

// Starting from 0, a steady 70 is 70 away: nine calls still return 0 and the tenth accepts it. A
// step below 15 clears the count, so only an unbroken run of ten gets through.
int TesvalInterface::FilterPulse(int heartRate) {
    // Widened because the difference of two ints can overflow int.
    const long long jump = static_cast<long long>(lastAcceptedPulse_) - heartRate;
    if (jump > -15 && jump < 15) {
        lastAcceptedPulse_ = heartRate;
        rejectedJumps_ = 0;
    } else if (++rejectedJumps_ >= 10) {
        lastAcceptedPulse_ = heartRate;
        rejectedJumps_ = 0;
    }
    return lastAcceptedPulse_;
}
