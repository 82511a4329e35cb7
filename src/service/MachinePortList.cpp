#include "service/MachinePortList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

constexpr int kListFirstAdapter = 3;
constexpr int kListLastPort = MachinePortList::kLastPort;

struct ListedAdapters {
    std::map<std::string, int> numberOf;  // identity -> number
    std::set<int> used;

    void Add(std::string id, int number) {
        used.insert(number);
        numberOf[std::move(id)] = number;
    }
};

std::string ListTrim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// n of "COMn" in any letter case with up to seven digits, when 1..255; else 0.
int ListedNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 10) return 0;
    for (size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number <= kListLastPort ? number : 0;
}

enum class ListFile { Read, Missing, Unreadable };

// 255 lines of "COM255=" + the longest file name + CR LF, twice over for an
// administrator's blanks and void lines: no port list is longer.
constexpr size_t kListMaxBytes = 2 * kListLastPort * (7 + 255 + 2);

// Whether the list was read, and why not when it could not be.
struct ListFileRead {
    ListFile state = ListFile::Read;
    std::string why;
};

ListFileRead UnreadableListFile(std::string why) { return {ListFile::Unreadable, std::move(why)}; }

std::string ListReadError(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return "you may not read it";
        case EISDIR: return "a folder stands in its place";
        default: return std::strerror(error);
    }
}

ListFileRead ReadListFile(const std::string& path, ListedAdapters& listed) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file where the folder should be leaves no list to keep, as a missing folder does.
        if (errno == ENOENT || errno == ENOTDIR) return {ListFile::Missing, {}};
        return UnreadableListFile(ListReadError(errno));
    }
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    bool tooLarge = false;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        tooLarge = bytes.size() + static_cast<size_t>(n) > kListMaxBytes;
        if (tooLarge) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    const int readError = errno;
    ::close(fd);
    if (tooLarge) return UnreadableListFile("it is larger than any port list");
    if (n != 0) return UnreadableListFile(ListReadError(readError));
    if (bytes.find('\0') != std::string::npos) return UnreadableListFile("it is not text");
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);  // a byte-order mark of an editor
    std::istringstream lines(bytes);
    std::string line;
    bool anyText = false, anyListLine = false;
    while (std::getline(lines, line)) {
        anyText = anyText || !ListTrim(line).empty();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const int number = ListedNumber(ListTrim(line.substr(0, eq)));
        std::string id = ListTrim(line.substr(eq + 1));
        if (number == 0 || id.empty()) continue;
        anyListLine = true;
        if (listed.numberOf.count(id) || listed.used.count(number)) continue;
        listed.Add(std::move(id), number);
    }
    // Text without one line of a list is something else in the list's place.
    if (anyText && !anyListLine) return UnreadableListFile("it holds no line \"COMn=adapter\"");
    return {};
}

// Numbers `adapters` from `listed`, adding the new ones to it; true when it changed.
bool NumberAdapters(ListedAdapters& listed, const std::vector<std::string>& adapters,
                    const std::set<int>& uartNumbers, std::map<std::string, int>& numbers) {
    bool changed = false;
    for (const std::string& id : adapters) {
        const auto it = listed.numberOf.find(id);
        if (it != listed.numberOf.end() && uartNumbers.count(it->second) == 0) {
            numbers[id] = it->second;
            continue;
        }
        int number = kListFirstAdapter;
        while (number <= kListLastPort && (uartNumbers.count(number) || listed.used.count(number))) ++number;
        if (number > kListLastPort) continue;
        listed.Add(id, number);
        numbers[id] = number;
        changed = true;
    }
    return changed;
}

std::map<std::string, int> NumbersFrom(ListedAdapters listed, const std::vector<std::string>& adapters,
                                       const std::set<int>& uartNumbers) {
    std::map<std::string, int> numbers;
    NumberAdapters(listed, adapters, uartNumbers, numbers);
    return numbers;
}

// The list and its lock: every user of the machine reads them, whatever the
// umask, and the group the shared folder belongs to may write them, as every
// file the programs make there.
constexpr mode_t kListFileMode = 0664;

// Written beside the list and renamed over it: a reader never meets half a list.
bool WriteListFile(const std::string& path, const ListedAdapters& listed) {
    std::map<int, std::string> byNumber;
    for (const auto& [id, number] : listed.numberOf) byNumber[number] = id;
    std::string text;
    for (const auto& [number, id] : byNumber) text += "COM" + std::to_string(number) + "=" + id + "\n";

    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, kListFileMode) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

// An exclusive flock on "<list>.lock": the list itself is replaced by every
// change, so it cannot carry the lock. The kernel drops it with a dead holder.
class ListLock {
public:
    explicit ListLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, kListFileMode);
        if (fd_ >= 0)
            ::fchmod(fd_, kListFileMode);  // past the umask
        else if (errno == EEXIST)
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
            }
    }
    ~ListLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

MachinePortList::MachinePortList(std::string file) : file_(std::move(file)) {}

std::string MachinePortList::MachineFile() {
    std::string folder = "/srv/";
    for (const char* name : {"TESVAL_SETTINGS_ROOT", "TESVAL_COMMON_DOCUMENTS_DIR"})
        if (const char* value = std::getenv(name); value && *value) folder = value;
    if (folder.back() != '/') folder += '/';
    return folder + "Tesval/SerialPorts.txt";
}

MachinePortList::Numbering MachinePortList::Numbers(const std::vector<std::string>& adapters,
                                                    const std::set<int>& uartNumbers) const {
    ListedAdapters listed;
    const ListFileRead read =
        file_.empty() ? ListFileRead{ListFile::Missing, {}} : ReadListFile(file_, listed);
    if (read.state == ListFile::Unreadable) return {NumbersFrom({}, adapters, uartNumbers), read.why};
    std::map<std::string, int> numbers;
    ListedAdapters extended = listed;
    if (!NumberAdapters(extended, adapters, uartNumbers, numbers) || file_.empty()) return {numbers, {}};

    const ListLock lock(file_ + ".lock");
    if (!lock.Held()) return {numbers, {}};
    // Another program may have added adapters since the list was read.
    listed = {};
    const ListFileRead now = ReadListFile(file_, listed);
    // A list that cannot be read is never replaced: the numbers in it would be lost.
    if (now.state == ListFile::Unreadable) return {NumbersFrom({}, adapters, uartNumbers), now.why};
    extended = listed;
    numbers.clear();
    if (!NumberAdapters(extended, adapters, uartNumbers, numbers)) return {numbers, {}};
    if (WriteListFile(file_, extended)) return {numbers, {}};
    // Numbers that could not be written hold for no other program.
    return {NumbersFrom(listed, adapters, uartNumbers), {}};
}
