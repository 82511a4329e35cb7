#include "service/TesvalFactory.h"

#include "service/ServiceSettings.h"
#include "service/TesvalInterfaceV10.h"
#include "service/TesvalInterfaceV11.h"

TesvalFactory& TesvalFactory::Instance() {
    static TesvalFactory factory;
    return factory;
}

std::unique_ptr<ComPortConnection> TesvalFactory::GetComPortConnection() const {
    return GetComPortConnection(ServiceSettings::Instance().GetPortName(), ServiceTiming::Current());
}

std::unique_ptr<ComPortConnection> TesvalFactory::GetComPortConnection(const std::string& portName,
                                                                       const ServiceTiming& timing) const {
    auto connection = std::make_unique<ComPortConnection>(timing);
    if (!connection->OpenCom(portName)) return nullptr;
    if (!connection->SetUpCom(4800, 8, 1)) return nullptr;
    connection->Purge();
    return connection;
}

std::unique_ptr<TesvalInterface> TesvalFactory::GetTesvalInterface() const {
    auto connection = GetComPortConnection();
    if (!connection) return nullptr;
    const ServiceTiming& timing = ServiceTiming::Current();
    const std::string reply = QueryIdentity(*connection, timing, timing.detectIdPause);
    const auto holds = [&reply](const char* text) { return reply.find(text) != std::string::npos; };
    if (holds("V11")) return std::make_unique<TesvalInterfaceV11>(std::move(connection));
    if (holds("V3")) return std::make_unique<TesvalInterfaceV3>(std::move(connection));
    if (holds("V10")) return std::make_unique<TesvalInterfaceV10>(std::move(connection));

    connection->WriteText("AT\r\n");
    timing.Pause(timing.modemPause);
    if (connection->ReadAll().find("OK") != std::string::npos) return nullptr;  // a modem; closes the port
    auto ergometer = std::make_unique<TesvalInterfaceV11>(std::move(connection));
    ergometer->SetSpecialMode(true);
    return ergometer;
}
