#pragma once
#include <memory>
#include <string>

#include "device/Bike.h"
#include "device/ComPortConnection.h"
#include "device/TesvalInterface.h"

// Turns a port name ("COM" + number) into a working ergometer link. Keeps no
// state; any thread may call it. Every result belongs to the caller.
class TesvalFactory {
public:
    static TesvalFactory& Instance();

    // Open and set up at 4800 baud, 8 data bits, no parity, one stop bit; null on failure.
    std::unique_ptr<ComPortConnection> GetComPortConnection(const std::string& portName);
    // The same with the connection's own time-outs.
    std::unique_ptr<ComPortConnection> GetComPortConnection(const std::string& portName, const LinkTiming& timing);
    // The interface of the firmware generation that answers on the port; null
    // when the port cannot be opened or nothing answers (the port is closed again).
    std::unique_ptr<TesvalInterface> GetTesvalInterface(const std::string& portName);
    // A new ergometer object; null when its construction failed, in
    // particular when mustConnect is set and no ergometer answered.
    std::unique_ptr<Bike> GetBike(bool mustConnect, const std::string& portName);
};
