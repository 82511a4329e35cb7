#include "device/TesvalBRIOInterface.h"

#include "base/IxoConsoleLogger.h"

TesvalBRIOInterface::TesvalBRIOInterface(std::unique_ptr<ComPortConnection> connection)
    : TesvalInterfaceV11(std::move(connection),
                         Style{false, {"Force Reading ", "Pedal Reading ", "Power Reading ", "Pulse "}, true}) {}

std::string TesvalBRIOInterface::GetId() {
    CIxoConsoleLogger& console = CIxoConsoleLogger::Instance();
    Connection().Purge();
    console.Write("Sending modelname\r");
    std::string reply;
    for (int i = 0; i < 5 && reply.empty(); ++i) {
        Connection().WriteText("modelname\r");
        Pause(Connection().Timing().modelnamePause);
        reply = Connection().ReadAll();
        console.Write("modelname response: " + reply);
    }
    console.Write("");
    return reply;
}
