#pragma once
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What the serial ports have to tell the technician (a port list that cannot be
// read, a port the system refuses to open): each text once in a run, for the
// main window to take and show after a search. Any thread may post.
class PortNotices {
public:
    static PortNotices& Instance();

    // Ignored when the same text was posted before.
    void Post(const std::string& text);
    // The texts posted since the last call.
    std::vector<std::string> Take();

private:
    std::mutex mutex_;
    std::set<std::string> posted_;
    std::vector<std::string> pending_;
};
