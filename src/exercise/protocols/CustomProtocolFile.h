#pragma once
// The file that carries one custom protocol between installations: a fixed
// head of 365 bytes (header, name, information, creator, mode letter), then
// 8 bytes per step (duration, level; little-endian unsigned 32-bit). Texts are
// UTF-8 here and Windows-1252 in the file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/IxoProtocols.h"

struct CustomProtocolFileContent {
    std::string name;
    std::string additionalInfo;
    std::string creator;
    int mode = 0;
    std::vector<CIxoCustomProtocol::Step> steps;
};

enum class ProtocolFileRead { Ok, BadHeader, Damaged };

inline constexpr const char* kProtocolFileExtension = "R30";
inline constexpr std::size_t kProtocolFileHeadSize = 365;
// More steps than any protocol needs: a larger file is not one of ours.
inline constexpr std::size_t kProtocolFileMaxSteps = 100000;

// Texts longer than their field (50, 240, 50 bytes once converted) are cut.
std::string WriteProtocolFile(const CustomProtocolFileContent& content);
// On Ok the texts and mode are set and the steps appended to `content`; on a
// refusal `content` is left as it was.
ProtocolFileRead ReadProtocolFile(std::string_view bytes, CustomProtocolFileContent& content);

// The file name an export proposes for a protocol's Name: the Name up to the
// first character no file name may hold, without control characters; "" when
// nothing usable is left.
std::string ExportFileProposal(const std::string& name);
