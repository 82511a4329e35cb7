#pragma once
#include <memory>

#include "service/ComPortConnection.h"
#include "service/TesvalInterface.h"

// Opens the current port of ServiceSettings and finds out what answers on it.
class TesvalFactory {
public:
    static TesvalFactory& Instance();

    // The current port opened at 4800 baud, 8 data bits, one stop bit; null when it cannot be.
    std::unique_ptr<ComPortConnection> GetComPortConnection() const;
    // `portName` ("COM" + a number) opened the same way, with `timing`.
    std::unique_ptr<ComPortConnection> GetComPortConnection(const std::string& portName,
                                                            const ServiceTiming& timing) const;
    // The interface of the firmware that answers "id"; null when the port cannot be
    // opened or a modem answers. A device that stays silent (or answers something
    // unknown) is taken to be an ergometer in special command mode.
    std::unique_ptr<TesvalInterface> GetTesvalInterface() const;

private:
    TesvalFactory() = default;
};
