#pragma once
// What the incremental protocol list shows of one protocol.
#include <string>

class CIxoRampProtocol;

struct RampProtocolTexts {
    std::string watt;  // the unit written after every workload, whatever the protocol's Mode
    std::string off;   // a phase the protocol does not have
};

// Column 0 the name, 1 the number of stored tests, 2 the warm-up, 3 the
// steps, 4 the cool-down; "" for any other column.
std::string RampProtocolCell(const CIxoRampProtocol& protocol, int column, int testCount,
                             const RampProtocolTexts& texts);
