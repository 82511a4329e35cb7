#include "device/MachinePortList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/Paths.h"
#include "base/SharedPlace.h"
#include "base/Trim.h"
#include "device/ComPortName.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstAdapterNumber = 3;
constexpr int kLastPortNumber = kLastComPortNumber;

// identity -> number
using PortListEntries = std::map<std::string, int>;
using ListFault = MachinePortList::Fault;

enum class PortListState { Read, Missing, Unreadable };

struct PortListRead {
    PortListState state = PortListState::Read;
    ListFault fault = ListFault::None;
    int systemError = 0;
};

// "COM255=" + the longest file name + CR LF, for each of 255 numbers, twice over
// for an administrator's blanks and void lines: no port list is longer.
constexpr size_t kLongestListLine = 7 + 255 + 2;
constexpr size_t kMaxListBytes = 2 * kLastPortNumber * kLongestListLine;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

PortListRead UnreadablePortList(ListFault fault, int systemError = 0) {
    return {PortListState::Unreadable, fault, systemError};
}

PortListRead ReadPortList(const std::string& path, PortListEntries& entries) {
    std::string bytes;
    if (!Paths::ReadFile(path, bytes, kMaxListBytes)) {
        switch (errno) {
            // A file where the folder should be leaves no list to keep, as a missing folder does.
            case ENOENT:
            case ENOTDIR: return {PortListState::Missing};
            case EACCES:
            case EPERM: return UnreadablePortList(ListFault::NoPermission);
            case EISDIR: return UnreadablePortList(ListFault::Folder);
            case EFBIG: return UnreadablePortList(ListFault::TooLarge);
            default: return UnreadablePortList(ListFault::System, errno);
        }
    }
    if (bytes.find('\0') != std::string::npos) return UnreadablePortList(ListFault::NotText);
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
    return anyText && !anyListLine ? UnreadablePortList(ListFault::NoListLine) : PortListRead{};
}

struct PortAssignment {
    PortListEntries entries;             // the list with the new adapters
    std::map<std::string, int> present;  // the numbers of the adapters asked for
    std::vector<std::string> added;      // adapters new to the list
    PortListEntries moved;               // adapters the list held under another number -> that number
    bool Changed() const { return !added.empty() || !moved.empty(); }
};

// `elsewhere` wins: its adapters have its numbers (a UART's aside), and its
// numbers are nobody else's. They are not written into `entries`.
PortAssignment AssignPortNumbers(PortListEntries entries, const std::vector<std::string>& adapters,
                                 const std::set<int>& uartNumbers, const PortListEntries& elsewhere = {}) {
    PortAssignment result;
    std::set<int> used, elsewhereNumbers;
    for (const auto& [id, number] : elsewhere) elsewhereNumbers.insert(number);
    used = elsewhereNumbers;
    for (const auto& [id, number] : entries) used.insert(number);
    for (const std::string& id : adapters) {
        if (const auto held = elsewhere.find(id);
            held != elsewhere.end() && !uartNumbers.count(held->second)) {
            result.present[id] = held->second;
            continue;
        }
        const auto known = entries.find(id);
        if (known != entries.end() && !uartNumbers.count(known->second) &&
            !elsewhereNumbers.count(known->second)) {
            result.present[id] = known->second;
            continue;
        }
        int number = kFirstAdapterNumber;
        while (number <= kLastPortNumber && (uartNumbers.count(number) || used.count(number))) ++number;
        if (number > kLastPortNumber) continue;
        if (known != entries.end())
            result.moved[id] = known->second;
        else
            result.added.push_back(id);
        entries[id] = number;
        used.insert(number);
        result.present[id] = number;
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

// A reader sees the old list or the new one, never a part of it. False with errno set when it could not.
bool ReplacePortList(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp makes the file private to its user; every user of the machine reads the list,
    // and in the shared place the group may write it as any file there.
    const bool written = ::fchmod(fd, 0644) == 0 && SharedPlace::ShareNewFile(fd, path) &&
                         Paths::WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = errno;
    if (written && closed && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (written && closed) error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

// Why `file` could not be replaced or locked, from the error the system gave.
// In a folder with the sticky bit only a file's owner may replace it, however
// writable the folder is.
std::pair<ListFault, int> ListReplaceFault(const std::string& file, int systemError) {
    struct stat folder {};
    struct stat list {};
    const bool anotherUsers = (systemError == EPERM || systemError == EACCES) &&
                              ::stat(fs::path(file).parent_path().c_str(), &folder) == 0 &&
                              (folder.st_mode & S_ISVTX) != 0 && ::stat(file.c_str(), &list) == 0 &&
                              list.st_uid != ::geteuid();
    return anotherUsers ? std::pair(ListFault::AnotherUsersList, 0)
                        : std::pair(ListFault::System, systemError);
}

// The list itself is replaced on every change, so the lock sits on a file of
// its own. flock goes with the holder's descriptor, so a program that dies
// holding it leaves no stale lock behind.
class PortListLock {
public:
    explicit PortListLock(const std::string& path) {
        // Opened for reading: flock needs no more, and another user's lock file can be read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            ::fchmod(fd_, 0644);  // past a strict umask
            SharedPlace::ShareNewFile(fd_, path);
        } else if (errno == EEXIST) {
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        }
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0 && error_ == 0) error_ = errno;
    }
    ~PortListLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    PortListLock(const PortListLock&) = delete;
    PortListLock& operator=(const PortListLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why it is not held.
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

MachinePortList::Numbering ListNumbering(const PortAssignment& assignment, MachinePortList::Use use) {
    using enum MachinePortList::Use;
    MachinePortList::Numbering numbering;
    numbering.numbers = assignment.present;
    numbering.use = use;
    if (use == Kept) {
        numbering.added = assignment.added;
        numbering.moved = assignment.moved;
    }
    return numbering;
}

MachinePortList::Numbering UnreadableListNumbering(const PortListRead& read,
                                                   const std::vector<std::string>& adapters,
                                                   const std::set<int>& uartNumbers,
                                                   const PortListEntries& elsewhere) {
    auto numbering = ListNumbering(AssignPortNumbers({}, adapters, uartNumbers, elsewhere),
                                   MachinePortList::Use::Unreadable);
    numbering.fault = read.fault;
    numbering.systemError = read.systemError;
    return numbering;
}

}  // namespace

MachinePortList::MachinePortList(std::string file, std::string seed)
    : file_(std::move(file)), seed_(std::move(seed)) {}

std::string MachinePortList::MachineFile() { return Paths::Join(SharedPlace::Folder(), "SerialPorts.txt"); }

MachinePortList::Numbering MachinePortList::Numbers(const std::vector<std::string>& adapters,
                                                    const std::set<int>& uartNumbers,
                                                    const Entries& heldElsewhere) const {
    using enum Use;
    if (file_.empty())
        return ListNumbering(AssignPortNumbers({}, adapters, uartNumbers, heldElsewhere), NoFolder);
    PortListEntries listed;
    const PortListRead read = ReadPortList(file_, listed);
    // A list that cannot be read is not replaced: its numbers would be lost.
    if (read.state == PortListState::Unreadable)
        return UnreadableListNumbering(read, adapters, uartNumbers, heldElsewhere);
    const PortAssignment asListed = AssignPortNumbers(listed, adapters, uartNumbers, heldElsewhere);
    const std::string folder = fs::path(file_).parent_path().string();
    if (!Paths::IsDirectory(folder)) return ListNumbering(asListed, NoFolder);
    if (!Paths::IsWritableDirectory(folder)) return ListNumbering(asListed, FolderReadOnly);
    PortListEntries seed;
    const bool seeding = read.state == PortListState::Missing && !seed_.empty() &&
                         ReadPortList(seed_, seed).state == PortListState::Read && !seed.empty();
    if (!asListed.Changed() && !seeding) return ListNumbering(asListed, Kept);

    const auto notReplaced = [&](const std::string& file, int systemError) {
        // Numbers that could not be written hold for no other program.
        auto numbering =
            ListNumbering(AssignPortNumbers(listed, adapters, uartNumbers, heldElsewhere), NotReplaced);
        std::tie(numbering.fault, numbering.systemError) = ListReplaceFault(file, systemError);
        return numbering;
    };
    const PortListLock lock(file_ + ".lock");
    if (!lock.Held()) return notReplaced(file_ + ".lock", lock.Error());
    // Another program may have written the list since it was read.
    listed.clear();
    const PortListRead now = ReadPortList(file_, listed);
    if (now.state == PortListState::Unreadable)
        return UnreadableListNumbering(now, adapters, uartNumbers, heldElsewhere);
    PortListEntries start = listed;
    if (now.state == PortListState::Missing && !seed_.empty()) ReadPortList(seed_, start);
    const PortAssignment updated = AssignPortNumbers(start, adapters, uartNumbers, heldElsewhere);
    if (!updated.Changed() && (now.state == PortListState::Read || updated.entries.empty()))
        return ListNumbering(updated, Kept);
    if (ReplacePortList(file_, PortListText(updated.entries))) return ListNumbering(updated, Kept);
    return notReplaced(file_, errno);
}

std::optional<MachinePortList::Entries> MachinePortList::Read() const {
    PortListEntries entries;
    if (file_.empty() || ReadPortList(file_, entries).state == PortListState::Unreadable) return std::nullopt;
    return entries;
}

bool MachinePortList::Renumber(const Entries& numbers) const {
    const PortListLock lock(file_ + ".lock");
    PortListEntries entries;
    if (!lock.Held() || ReadPortList(file_, entries).state == PortListState::Unreadable) return false;
    for (const auto& change : numbers) {
        std::erase_if(entries, [&change](const auto& entry) {
            return entry.second == change.second && entry.first != change.first;
        });
        entries[change.first] = change.second;
    }
    return ReplacePortList(file_, PortListText(entries));
}
