#pragma once
#include <memory>
#include <string>

#include "device/Bike.h"
#include "device/ComPortConnection.h"
#include "device/PortOpening.h"
#include "device/TesvalInterface.h"

// Turns a port name ("COM" + number) into a working ergometer link. Keeps no
// state; any thread may call it. Every result belongs to the caller, and
// carries how the port's opening ended, so that a caller without a link can
// say that the system refused the port.
class TesvalFactory {
public:
    static TesvalFactory& Instance();

    // Open and set up at 4800 baud, 8 data bits, no parity, one stop bit; no link on failure.
    PortLink<ComPortConnection> GetComPortConnection(const std::string& portName);
    // The same with the connection's own time-outs.
    PortLink<ComPortConnection> GetComPortConnection(const std::string& portName, const LinkTiming& timing);
    // The interface of the firmware generation that answers on the port; no link
    // when the port cannot be opened or nothing answers (the port is closed again).
    PortLink<TesvalInterface> GetTesvalInterface(const std::string& portName);
    // A new ergometer object; no link when its construction failed, in
    // particular when mustConnect is set and no ergometer answered.
    PortLink<Bike> GetBike(bool mustConnect, const std::string& portName);
};
