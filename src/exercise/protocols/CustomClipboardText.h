#pragma once
// The plain text a custom analysis puts on the clipboard: six head lines,
// then one line per sample in time order with its tag ("–" for a heart rate
// not read).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/TestParams.h"

struct CustomClipboardHead {
    // The language texts of the six head lines; the first is a format taking
    // the first and the last name.
    std::array<std::string, 6> lineTexts;
    std::string firstName, lastName;
    std::string dateOfTest;
    std::string protocolName;
    std::vector<std::string> protocolInfoLines;
};

// tagOfSecond gives the tag text shown for a sample's second ("" for none).
std::string CustomClipboardText(const CustomClipboardHead& head, std::vector<TestParams::TestData> samples,
                                const std::function<std::string(std::int32_t second)>& tagOfSecond);
