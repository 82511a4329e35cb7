#include "base/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/TextEncoding.h"
#include "base/Trim.h"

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

// A save killed between writing and renaming leaves "<file>.<pid>.tmp"
// behind; the next save removes those whose process is gone.
void RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".";
    std::error_code error;
    fs::directory_iterator entries(target.has_parent_path() ? target.parent_path() : fs::path("."), error);
    if (error) return;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still saving, or not ours to judge
        fs::remove(entry.path(), error);
    }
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
    failure_.clear();
    const auto fail = [this] {
        failure_ = std::strerror(errno);
        return false;
    };
    // A file the user made read-only stays as it is.
    if (::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0) return fail();
    // Write beside the file and rename over it, so a full disk or a crash
    // never leaves a truncated settings file behind.
    RemoveStaleTemporaries(path_);
    const std::string temp = path_ + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail();
    struct stat existing {};
    if (::stat(path_.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
    const bool written = Paths::WriteAll(fd, Text()) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = errno;
    if (written && closed && ::rename(temp.c_str(), path_.c_str()) == 0) return true;
    if (written && closed) error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return fail();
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
