#include "exercise/protocols/CustomProtocolFile.h"

#include <cstdint>

#include "base/TextEncoding.h"

namespace {

constexpr char kHeader[] = "Tesval R30E Protocol";  // with its NUL: 21 bytes
constexpr std::size_t kHeaderSize = sizeof(kHeader);
constexpr std::size_t kNameField = 51;
constexpr std::size_t kInfoField = 241;
constexpr std::size_t kCreatorField = 51;
constexpr std::size_t kStepSize = 8;
constexpr char kModeLetters[] = {'P', 'F', 'V', 'W'};

// Every field ends with at least one NUL.
void AppendField(std::string& out, const std::string& utf8, std::size_t fieldSize) {
    std::string text = TextEncoding::Utf8ToCp1252(utf8);
    if (text.size() > fieldSize - 1) text.resize(fieldSize - 1);
    out += text;
    out.append(fieldSize - text.size(), '\0');
}

std::string ReadField(std::string_view field) {
    const std::size_t end = field.find('\0');
    return TextEncoding::Cp1252ToUtf8(field.substr(0, end));
}

void AppendUint32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t ReadUint32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

int ModeOfLetter(char letter) {
    for (int mode = 0; mode < 4; ++mode)
        if (kModeLetters[mode] == letter) return mode;
    return -1;
}

}  // namespace

std::string WriteProtocolFile(const CustomProtocolFileContent& content) {
    std::string out(kHeader, kHeaderSize);
    AppendField(out, content.name, kNameField);
    AppendField(out, content.additionalInfo, kInfoField);
    AppendField(out, content.creator, kCreatorField);
    out += content.mode >= 0 && content.mode < 4 ? kModeLetters[content.mode] : kModeLetters[0];
    for (const auto& [duration, level] : content.steps) {
        AppendUint32(out, duration);
        AppendUint32(out, level);
    }
    return out;
}

ProtocolFileRead ReadProtocolFile(std::string_view bytes, CustomProtocolFileContent& content) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kHeaderSize) != std::string_view(kHeader, kHeaderSize))
        return ProtocolFileRead::BadHeader;
    if (bytes.size() < kProtocolFileHeadSize) return ProtocolFileRead::Damaged;
    const int mode = ModeOfLetter(bytes[kProtocolFileHeadSize - 1]);
    if (mode < 0) return ProtocolFileRead::BadHeader;
    const std::size_t stepBytes = bytes.size() - kProtocolFileHeadSize;
    if (stepBytes % kStepSize != 0 || stepBytes / kStepSize > kProtocolFileMaxSteps)
        return ProtocolFileRead::Damaged;

    std::size_t at = kHeaderSize;
    auto field = [&](std::size_t size) {
        const std::string_view f = bytes.substr(at, size);
        at += size;
        return ReadField(f);
    };
    content.name = field(kNameField);
    content.additionalInfo = field(kInfoField);
    content.creator = field(kCreatorField);
    content.mode = mode;
    content.steps.reserve(content.steps.size() + stepBytes / kStepSize);
    for (at = kProtocolFileHeadSize; at < bytes.size(); at += kStepSize)
        content.steps.emplace_back(ReadUint32(bytes.substr(at, 4)), ReadUint32(bytes.substr(at + 4, 4)));
    return ProtocolFileRead::Ok;
}

std::string ExportFileProposal(const std::string& name) {
    const std::string cut = name.substr(0, name.find_first_of("/\\<>|\"*?:"));
    std::string proposal;
    for (char c : cut)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) proposal += c;
    if (proposal == "." || proposal == "..") return {};
    return proposal;
}
