#pragma once
// The logo the anaerobic reports print, as PNG bytes.
#include <cstdint>
#include <vector>

// The program folder's logo, never the working folder's; empty when it is missing.
std::vector<std::uint8_t> ZorqReportLogoPng();
