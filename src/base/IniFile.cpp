#include "base/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/TextEncoding.h"
#include "base/Trim.h"
#include "base/WholeFile.h"

namespace {

std::string_view Trimmed(std::string_view line) { return Trim(line, Blanks::SpaceTabReturn); }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    return Trimmed(line.substr(0, line.find(']')));
}

std::optional<std::string_view> KeyName(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trimmed(line.substr(0, eq));
}

std::string Entry(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::Load() {
    lines_.clear();
    lineEnd_ = "\n";
    std::string bytes;
    failure_.clear();
    if (!Paths::ReadFile(path_, bytes)) {
        failure_ = std::strerror(errno);
        return ::access(path_.c_str(), F_OK) != 0;
    }
    if (!TextEncoding::IsValidUtf8(bytes)) bytes = TextEncoding::Cp1252ToUtf8(bytes);

    const size_t firstLf = bytes.find('\n');
    if (firstLf != std::string::npos && firstLf > 0 && bytes[firstLf - 1] == '\r') lineEnd_ = "\r\n";
    size_t start = 0;
    while (start < bytes.size()) {
        size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) lf = bytes.size();
        std::string line = bytes.substr(start, lf - start);
        // Only a CR LF file's line end is taken off: in an LF file a CR belongs to
        // the line, and dropping it would change the text at every save.
        if (lineEnd_ == "\r\n" && !line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = lf + 1;
    }
    return true;
}

std::string IniFile::Text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += lineEnd_;
    }
    return out;
}

bool IniFile::Save() const {
    // Never a truncated settings file, whatever the disk or a crash does.
    const int error = WriteWholeFile(path_, Text());
    failure_ = error == 0 ? std::string() : std::strerror(error);
    return error == 0;
}

std::optional<IniFile::Section> IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i]);
        if (!name || !SameName(*name, section)) continue;
        Section s{i, lines_.size(), i};
        for (size_t j = i + 1; j < lines_.size(); ++j) {
            if (HeaderName(lines_[j])) {
                s.end = j;
                break;
            }
            if (!Trimmed(lines_[j]).empty()) s.lastEntry = j;
        }
        return s;
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Section& s, std::string_view key) const {
    for (size_t i = s.header + 1; i < s.end; ++i) {
        const auto name = KeyName(lines_[i]);
        if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    const auto s = FindSection(section);
    if (!s) return std::nullopt;
    const auto line = FindKey(*s, key);
    if (!line) return std::nullopt;
    const std::string_view text = lines_[*line];
    return std::string(Trimmed(text.substr(text.find('=') + 1)));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, const std::string& fallback) const {
    return Read(section, key).value_or(fallback);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto text = Read(section, key);
    if (!text) return fallback;
    const auto value = Format::ParseInt(*text);
    if (!value || *value < INT_MIN || *value > INT_MAX) return fallback;
    return static_cast<int>(*value);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
    const auto text = Read(section, key);
    if (!text) return fallback;
    return Format::ParseFloat(*text).value_or(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto s = FindSection(section)) {
        if (const auto line = FindKey(*s, key))
            lines_[*line] = Entry(*KeyName(lines_[*line]), value);  // the file's spelling of the key stays
        else
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(s->lastEntry + 1), Entry(key, value));
        return;
    }
    if (!lines_.empty() && !Trimmed(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(Entry(key, value));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    WriteString(section, key, Format::Float(value));
}
