#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What the serial ports have to tell the user: each text once in a run, for
// the main window to take and show. Any thread may post.
class PortNotices {
public:
    // Ignored when the same text was posted before.
    void Post(const std::string& text);
    // The texts posted since the last call.
    std::vector<std::string> Take();

    // Why the last opening of `portName` was refused by the system ("" when it
    // was not; a refusal said before is then said again when it comes back).
    void SetRefusal(const std::string& portName, const std::string& text);
    std::string Refusal(const std::string& portName) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> posted_;
    std::vector<std::string> pending_;
    std::map<std::string, std::string> refusals_;
};
