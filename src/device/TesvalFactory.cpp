/*
 * Builds an ergometer link in three stages that call each other inwards: GetBike asks
 * GetTesvalInterface, which asks GetComPortConnection to open the port. The connection then
 * travels outwards by move, first into the protocol variant chosen from the firmware's reply, then
 * with it into the TesvalR30E object, so there is one owner at a time. A stage that fails hands
 * out a null link, and what it still held is destroyed on return.
 */
#include "device/TesvalFactory.h"

#include <new>
#include <thread>

#include "base/FormatSettings.h"
#include "base/IxoLogCtrl.h"
#include "device/RepeatedQuery.h"
#include "device/TesvalBRIOInterface.h"
#include "device/TesvalInterfaceV10.h"
#include "device/TesvalInterfaceV11.h"
#include "device/TesvalInterfaceV3.h"
#include "device/TesvalR30E.h"

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TesvalFactory& TesvalFactory::Instance() {
    // A function-local static is constructed once, on first use, even when several threads arrive
    // together.
    static TesvalFactory factory;
    return factory;
}

PortLink<ComPortConnection> TesvalFactory::GetComPortConnection(const std::string& portName) {
    return GetComPortConnection(portName, LinkTiming::Current());
}

PortLink<ComPortConnection> TesvalFactory::GetComPortConnection(const std::string& portName,
                                                                const LinkTiming& timing) {
    CIxoLogCtrl& log = CIxoLogCtrl::Instance();
    log.Write("Start of GetComPortConnection() - " + portName);
    std::unique_ptr<ComPortConnection> connection;
    try {
        connection = std::make_unique<ComPortConnection>(timing);
    } catch (const std::bad_alloc&) {
        log.Write("new ComPortConnection() failed!");
        return nullptr;
    }
    PortOpening opening = connection->OpenCom(portName);
    if (!opening) {
        log.Write("OpenCom failed!");
        return {nullptr, std::move(opening)};
    }
    if (!connection->SetUpCom(4800, 8, 1)) {
        log.Write("SetUpCom failed!");
        return nullptr;
    }
    connection->Purge();
    log.Write("COM Port :" + portName);
    log.Write("GetComPortConnection() Passed");
    return {std::move(connection), std::move(opening)};
}

PortLink<TesvalInterface> TesvalFactory::GetTesvalInterface(const std::string& portName) {
    auto [connection, opening] = GetComPortConnection(portName);
    if (!connection) return {nullptr, std::move(opening)};
    CIxoLogCtrl::Instance().Write("Starting GetTesvalInterface(" + portName + ")");
    const LinkTiming& timing = connection->Timing();

    // Each round asks "id" and, when the reply names no known version, tries "AT" on the same
    // connection. Silence skips the rest of the round, so a device that is slow to wake gets up to
    // five chances.
    for (int attempt = 0; attempt < 5; ++attempt) {
        connection->Purge();
        connection->WriteText("id\r");
        std::this_thread::sleep_for(timing.idPause);
        const std::string reply = connection->ReadAll();
        // A port that failed (vanished, or the search was stopped) gets no further tries.
        if (connection->LastCallFailed()) break;
        if (reply.empty()) continue;

        // The order matters: a reply may hold several of these texts.
        if (Contains(reply, "V11") || Contains(reply, "V12")) {
            // V11 and V12 firmware can sit behind either protocol, so the command type decides. If
            // no number comes back, the empty result compares unequal to 4 and the V11 interface
            // is chosen.
            const auto commandType = Format::ParseInt(AskUntilAnswered(*connection, "cmdtype\r", 5));
            if (commandType == 4) return std::make_unique<TesvalBRIOInterface>(std::move(connection));
            return std::make_unique<TesvalInterfaceV11>(std::move(connection));
        }
        if (Contains(reply, "V20")) return std::make_unique<TesvalBRIOInterface>(std::move(connection));
        if (Contains(reply, "V3")) return std::make_unique<TesvalInterfaceV3>(std::move(connection));
        if (Contains(reply, "V10")) return std::make_unique<TesvalInterfaceV10>(std::move(connection));

        // No firmware version: perhaps the special command mode for an external device.
        connection->WriteText("AT\r\n");
        std::this_thread::sleep_for(timing.atPause);
        // The connection is moved away only after "OK"; on any other reply it must stay here,
        // because the next round uses it again.
        if (Contains(connection->ReadAll(), "OK")) {
            auto special = std::make_unique<TesvalInterfaceV11>(std::move(connection));
            // The flag has to be set after construction, since the base constructor ends with it
            // false. TesvalR30E checks it and then starts no polling thread.
            special->SetSpecialMode(true);
            return special;
        }
    }
    CIxoLogCtrl::Instance().Write("End of GetTesvalInterface()");
    // The port opened: nothing answered on it.
    return {nullptr, std::move(opening)};
}

PortLink<Bike> TesvalFactory::GetBike(bool mustConnect, const std::string& portName) {
    auto [ergometer, opening] = GetTesvalInterface(portName);
    try {
        // The TesvalR30E constructor throws when mustConnect is set and ergometer is null; without
        // mustConnect it gives an object that is not connected. Braces evaluate from left to
        // right, so a throw comes before opening is moved and the handler can still return it.
        return {std::make_unique<TesvalR30E>(mustConnect, portName, std::move(ergometer)),
                std::move(opening)};
    } catch (...) {
        return {nullptr, std::move(opening)};
    }
}
