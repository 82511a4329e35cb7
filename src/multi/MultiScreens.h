#pragma once
// The monitors a multi-ergometer test lays its windows out on.
#include <vector>

// A rectangle in virtual-desktop pixels.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

class MultiScreens {
public:
    virtual ~MultiScreens() = default;
    // Every monitor, the primary one first; never empty.
    virtual std::vector<ScreenRect> Monitors() const = 0;
    // The index in Monitors() of the monitor that shows the main window.
    virtual int MainWindowMonitor() const = 0;
};
