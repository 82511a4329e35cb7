#pragma once
// The one-page report of the manual run window: heading, print date and time,
// distance, time and energy as the window's labels show them, and the test
// chart as a picture.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Report.h"

struct ManualRunReportValues {
    std::string distance;  // the label texts, with the window's units and number format
    std::string time;
    std::string kcal;
    double printedAt = 0;  // day number
    std::vector<std::uint8_t> chartPng;  // drawn on white
    std::vector<std::uint8_t> logoPng;   // empty: no logo
};

// The program folder's logo, relative to it.
inline constexpr const char* kManualReportLogo = "Images/Tesval Chosen Logo.bmp";

// Texts from the "ManualReport" section of the language file.
report::Report BuildManualRunReport(const ManualRunReportValues& values);
