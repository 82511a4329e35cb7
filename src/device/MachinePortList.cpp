#include "device/MachinePortList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>

#include "base/Paths.h"
#include "base/Trim.h"
#include "device/ComPortName.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstAdapterNumber = 3;
constexpr int kLastPortNumber = 255;

// identity -> number
using PortListEntries = std::map<std::string, int>;

enum class PortListState { Read, Missing, Unreadable };

// "COM255=" + the longest file name + CR LF, for each of 255 numbers, twice over
// for an administrator's blanks and void lines: no port list is longer.
constexpr size_t kLongestListLine = 7 + 255 + 2;
constexpr size_t kMaxListBytes = 2 * kLastPortNumber * kLongestListLine;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

PortListState ReadPortList(const std::string& path, PortListEntries& entries) {
    std::string bytes;
    if (!Paths::ReadFile(path, bytes, kMaxListBytes))
        // A file where the folder should be leaves no list to keep, as a missing folder does.
        return errno == ENOENT || errno == ENOTDIR ? PortListState::Missing : PortListState::Unreadable;
    if (bytes.find('\0') != std::string::npos) return PortListState::Unreadable;
    std::string_view text(bytes);
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::set<int> numbers;
    bool anyText = false, anyListLine = false;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trim(text.substr(start, end - start), Blanks::WhiteSpace);
        start = end + 1;
        anyText = anyText || !line.empty();
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const int number = ComPortNumber(Trim(line.substr(0, eq), Blanks::WhiteSpace));
        std::string id(Trim(line.substr(eq + 1), Blanks::WhiteSpace));
        if (number < 1 || number > kLastPortNumber || id.empty()) continue;
        anyListLine = true;
        if (entries.count(id) || numbers.count(number)) continue;
        numbers.insert(number);
        entries.emplace(std::move(id), number);
    }
    // Text without a single line of a list is something else in the list's place.
    return anyText && !anyListLine ? PortListState::Unreadable : PortListState::Read;
}

struct PortAssignment {
    PortListEntries entries;             // the list with the new adapters
    std::map<std::string, int> present;  // the numbers of the adapters asked for
    bool changed = false;
};

PortAssignment AssignPortNumbers(PortListEntries entries, const std::vector<std::string>& adapters,
                                 const std::set<int>& uartNumbers) {
    PortAssignment result;
    std::set<int> used;
    for (const auto& [id, number] : entries) used.insert(number);
    for (const std::string& id : adapters) {
        const auto known = entries.find(id);
        if (known != entries.end() && !uartNumbers.count(known->second)) {
            result.present[id] = known->second;
            continue;
        }
        int number = kFirstAdapterNumber;
        while (number <= kLastPortNumber && (uartNumbers.count(number) || used.count(number))) ++number;
        if (number > kLastPortNumber) continue;
        entries[id] = number;
        used.insert(number);
        result.present[id] = number;
        result.changed = true;
    }
    result.entries = std::move(entries);
    return result;
}

std::string PortListText(const PortListEntries& entries) {
    std::vector<std::pair<int, std::string>> byNumber;
    for (const auto& [id, number] : entries) byNumber.emplace_back(number, id);
    std::sort(byNumber.begin(), byNumber.end());
    std::string text;
    for (const auto& [number, id] : byNumber) text += ComPortName(number) + "=" + id + "\n";
    return text;
}

// A reader sees the old list or the new one, never a part of it.
bool ReplacePortList(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp makes the file private to its user; every user of the machine reads the list.
    const bool written = ::fchmod(fd, 0644) == 0 && Paths::WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

// The list itself is replaced on every change, so the lock sits on a file of
// its own. flock goes with the holder's descriptor, so a program that dies
// holding it leaves no stale lock behind.
class PortListLock {
public:
    explicit PortListLock(const std::string& path) {
        // Opened for reading: flock needs no more, and another user's lock file can be read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0)
            ::fchmod(fd_, 0644);  // past a strict umask
        else if (errno == EEXIST)
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~PortListLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    PortListLock(const PortListLock&) = delete;
    PortListLock& operator=(const PortListLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

MachinePortList::MachinePortList(std::string file, std::string seed)
    : file_(std::move(file)), seed_(std::move(seed)) {}

std::string MachinePortList::MachineFile() {
    return Paths::Join(Paths::Join(Paths::CommonDocumentsFolder(), "Tesval"), "SerialPorts.txt");
}

MachinePortList::Numbering MachinePortList::Numbers(const std::vector<std::string>& adapters,
                                                    const std::set<int>& uartNumbers) const {
    using enum Use;
    if (file_.empty()) return {AssignPortNumbers({}, adapters, uartNumbers).present, NotKept};
    PortListEntries listed;
    const PortListState state = ReadPortList(file_, listed);
    // A list that cannot be read is not replaced: its numbers would be lost.
    if (state == PortListState::Unreadable) return {AssignPortNumbers({}, adapters, uartNumbers).present, Unreadable};
    const PortAssignment asListed = AssignPortNumbers(listed, adapters, uartNumbers);
    if (!Paths::IsWritableDirectory(fs::path(file_).parent_path().string())) return {asListed.present, NotKept};
    PortListEntries seed;
    const bool seeding = state == PortListState::Missing && !seed_.empty() &&
                         ReadPortList(seed_, seed) == PortListState::Read && !seed.empty();
    if (!asListed.changed && !seeding) return {asListed.present, Kept};

    const PortListLock lock(file_ + ".lock");
    if (!lock.Held()) return {asListed.present, NotKept};
    // Another program may have written the list since it was read.
    listed.clear();
    const PortListState now = ReadPortList(file_, listed);
    if (now == PortListState::Unreadable) return {AssignPortNumbers({}, adapters, uartNumbers).present, Unreadable};
    PortListEntries start = listed;
    if (now == PortListState::Missing && !seed_.empty()) ReadPortList(seed_, start);
    const PortAssignment updated = AssignPortNumbers(start, adapters, uartNumbers);
    if (!updated.changed && (now == PortListState::Read || updated.entries.empty())) return {updated.present, Kept};
    if (ReplacePortList(file_, PortListText(updated.entries))) return {updated.present, Kept};
    // Numbers that could not be written hold for no other program.
    return {AssignPortNumbers(listed, adapters, uartNumbers).present, NotKept};
}

std::optional<MachinePortList::Entries> MachinePortList::Read() const {
    PortListEntries entries;
    if (file_.empty() || ReadPortList(file_, entries) == PortListState::Unreadable) return std::nullopt;
    return entries;
}

bool MachinePortList::Renumber(const Entries& numbers) const {
    const PortListLock lock(file_ + ".lock");
    PortListEntries entries;
    if (!lock.Held() || ReadPortList(file_, entries) == PortListState::Unreadable) return false;
    for (const auto& change : numbers) {
        std::erase_if(entries, [&change](const auto& entry) {
            return entry.second == change.second && entry.first != change.first;
        });
        entries[change.first] = change.second;
    }
    return ReplacePortList(file_, PortListText(entries));
}
