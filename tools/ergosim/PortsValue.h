#pragma once
// The TESVAL_PORTS value that points the program at simulated ergometers:
// "COM5=/dev/pts/7;COM6=/dev/pts/8".
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ergosim {

// (port number, device path) pairs, in the order given.
std::string PortsValue(const std::vector<std::pair<int, std::string>>& ports);

// The line to put before the program in a shell: TESVAL_PORTS="COM5=/dev/pts/7;COM6=/dev/pts/8".
// Quoted, since the shell would end the assignment at the first ';'.
std::string PortsAssignment(const std::vector<std::pair<int, std::string>>& ports);

// The value a shell gives TESVAL_PORTS from a line PortsAssignment wrote, for a
// program that reads the simulator's output instead of a shell; none when the
// line is no such assignment.
std::optional<std::string> PortsValueOfAssignment(const std::string& line);

}  // namespace ergosim
