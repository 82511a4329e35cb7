#pragma once
#include "device/DeviceSearch.h"

// The program's ergometer access: the factory's ergometer object for the
// connection check, and the background search over every serial port.
class TesvalErgometerAccess : public ErgometerAccess {
public:
    bool ErgometerAnswers(const std::string& portName) override;
    std::unique_ptr<DeviceSearch> StartSearch() override;
    std::vector<std::string> TakePortNotices() override;
    std::string OpenRefusal(const std::string& portName) override;
};
