#pragma once
#include <string>
#include <vector>

#include "device/PortRegistry.h"

// What the serial port searcher shows: a fixed list of the names COM1 to
// COM255, in which a present port carries its friendly name, and the present
// ports themselves in port-number order.
struct PortSearchResult {
    struct Row {
        std::string portName;
        std::string friendlyName;
    };
    static constexpr int kListSize = 255;

    // Entry n-1 belongs to port n: "COMn", or "COMn - friendly name" when present.
    std::vector<std::string> names;
    // Parallel ports are left out; a port beyond COM255 has a row but no list entry.
    std::vector<Row> rows;
};

PortSearchResult SearchPorts(SerialPortLister& lister);
