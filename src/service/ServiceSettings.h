#pragma once
#include <string>

// The values the whole tool shares: the flywheel setting, read once from
// "settings.ini" beside the program (never written), and the current port.
class ServiceSettings {
public:
    static ServiceSettings& Instance();

    // Reads [Add-On] "Flywheel" (default 7) from "settings.ini" in `folder`,
    // the executable's folder when empty.
    bool Load(const std::string& folder = "");
    int GetPort() const { return port_; }
    std::string GetPortName() const { return "COM" + std::to_string(port_); }
    // Any number is stored: 0 means no port is current.
    bool SetPort(int port);

    // 10 and 14 scale force and power readings (see ApplyFlywheel).
    int Flywheel = 0;

private:
    ServiceSettings() = default;
    int port_ = 1;
};

// Force and power as the display shows them for the flywheel setting.
int ApplyFlywheel(int value, int flywheel);

// The folder the running program was started from.
std::string ProgramFolder();
