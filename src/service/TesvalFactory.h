#pragma once
#include <memory>

#include "service/ComPortConnection.h"
#include "service/PortOpening.h"
#include "service/TesvalInterface.h"

// Opens the current port of ServiceSettings and finds out what answers on it.
class TesvalFactory {
public:
    static TesvalFactory& Instance();

    // The current port opened at 4800 baud, 8 data bits, one stop bit; no link when it
    // cannot be, with how its opening ended.
    PortLink<ComPortConnection> GetComPortConnection() const;
    // `portName` ("COM" + a number) opened the same way, with `timing`.
    PortLink<ComPortConnection> GetComPortConnection(const std::string& portName,
                                                     const ServiceTiming& timing) const;
    // The interface of the firmware that answers "id"; no link when the port cannot be
    // opened or a modem answers. A device that stays silent (or answers something
    // unknown) is taken to be an ergometer in special command mode.
    PortLink<TesvalInterface> GetTesvalInterface() const;

private:
    TesvalFactory() = default;
};
