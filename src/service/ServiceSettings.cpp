/*
 * Keeps the settings shared by the whole process and reads the flywheel value from an INI file.
 * The first call of Instance loads the file from the executable's folder, so callers find Flywheel
 * filled in. ApplyFlywheel keeps no state: callers pass it the setting together with the reading
 * to scale.
 */
#include "service/ServiceSettings.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// INI semantics of the Windows platform: names match without regard to case, the first
// matching key of the first matching section counts, a value that is not a whole
// number gives the default.
int ReadIniInteger(const std::string& file, const std::string& section, const std::string& key, int fallback) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fallback;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // The name lies between the brackets: for "[Add-On]" `close` is 7 and six characters
            // are taken. A header without "]" ends the current section and opens none.
            inSection = close != std::string::npos && SameIgnoringCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        const size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos || !SameIgnoringCase(Trim(line.substr(0, eq)), key)) continue;
        const std::string value = Trim(line.substr(eq + 1));
        int number = 0;
        // std::from_chars accepts a minus sign but no plus, so a leading "+" is skipped here.
        const char* begin = value.data() + (value.size() > 1 && value[0] == '+' ? 1 : 0);
        const auto [end, ec] = std::from_chars(begin, value.data() + value.size(), number);
        // The number must fill the whole value: "10" gives 10, while "10 kg", "7.5" or a number
        // too large for int gives the fallback.
        return ec == std::errc() && end == value.data() + value.size() && !value.empty() ? number : fallback;
    }
    return fallback;
}

}  // namespace

ServiceSettings& ServiceSettings::Instance() {
    // The load is part of the static's initialisation, so it runs once, and other threads calling
    // meanwhile wait until it is done.
    static ServiceSettings* settings = [] {
        static ServiceSettings instance;
        instance.Load();
        return &instance;
    }();
    return *settings;
}

// A missing file still gives true, with Flywheel at 7. When the program's folder cannot be found
// the result is false and Flywheel keeps its earlier value.
bool ServiceSettings::Load(const std::string& folder) {
    try {
        const std::string dir = folder.empty() ? ProgramFolder() : folder;
        Flywheel = ReadIniInteger(dir + "/settings.ini", "Add-On", "Flywheel", 7);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ServiceSettings::SetPort(int port) {
    port_ = port;
    return true;
}

float FlywheelFactor(int flywheel) { return flywheel == 10 ? 1.42857f : flywheel == 14 ? 2.0f : 1.0f; }

// The product for 10 is cut toward zero, not rounded: 100 gives 142. For 14, 100 gives 200; any
// other setting leaves the value as it is.
int ApplyFlywheel(int value, int flywheel) {
    if (flywheel == 10) return static_cast<int>(value * 1.42857);
    if (flywheel == 14) return value * 2;
    return value;
}

std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) throw std::runtime_error("the program's own path is unknown");
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}
