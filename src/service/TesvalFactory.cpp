/*
 * Opens a serial port with fixed line settings and works out which ergometer interface suits the
 * device on it. Detection opens the current port, asks for the identity and, if that names no
 * known version, tries a modem command. The chosen interface takes over the same connection.
 */
#include "service/TesvalFactory.h"

#include "service/ServiceSettings.h"
#include "service/TesvalInterfaceV10.h"
#include "service/TesvalInterfaceV11.h"

TesvalFactory& TesvalFactory::Instance() {
    static TesvalFactory factory;
    return factory;
}

PortLink<ComPortConnection> TesvalFactory::GetComPortConnection() const {
    return GetComPortConnection(ServiceSettings::Instance().GetPortName(), ServiceTiming::Current());
}

PortLink<ComPortConnection> TesvalFactory::GetComPortConnection(const std::string& portName,
                                                                const ServiceTiming& timing) const {
    auto connection = std::make_unique<ComPortConnection>(timing);
    PortOpening opening = connection->OpenCom(portName);
    if (!opening) return {nullptr, std::move(opening)};
    if (!connection->SetUpCom(4800, 8, 1)) return nullptr;
    connection->Purge();
    return {std::move(connection), std::move(opening)};
}

PortLink<TesvalInterface> TesvalFactory::GetTesvalInterface() const {
    auto [connection, opening] = GetComPortConnection();
    if (!connection) return {nullptr, std::move(opening)};
    const ServiceTiming& timing = ServiceTiming::Current();
    // Up to five tries: with the default timing a silent device costs at least 5 * 200 ms here.
    const std::string reply = QueryIdentity(*connection, timing, timing.detectIdPause);
    const auto holds = [&reply](const char* text) { return reply.find(text) != std::string::npos; };
    if (holds("V11")) return std::make_unique<TesvalInterfaceV11>(std::move(connection));
    if (holds("V3")) return std::make_unique<TesvalInterfaceV3>(std::move(connection));
    if (holds("V10")) return std::make_unique<TesvalInterfaceV10>(std::move(connection));

    // Reached with an unknown reply or none at all; a modem would answer this with "OK".
    connection->WriteText("AT\r\n");
    timing.Pause(timing.modemPause);
    // A modem; the port closes.
    if (connection->ReadAll().find("OK") != std::string::npos) return {nullptr, std::move(opening)};
    auto ergometer = std::make_unique<TesvalInterfaceV11>(std::move(connection));
    // Must follow the construction, which sets special mode to false.
    ergometer->SetSpecialMode(true);
    return {std::move(ergometer), std::move(opening)};
}
