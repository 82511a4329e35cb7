#pragma once
#include <mutex>
#include <string>
#include <vector>

// What the serial ports have to tell the technician (a port list that cannot be
// read, a port the system refuses to open), collected for the main window to
// show after a search: each text once however often the search met it. Any
// thread may post.
class PortNotices {
public:
    static PortNotices& Instance();

    // Ignored when the same text waits already.
    void Post(const std::string& text);
    // The texts posted since the last call.
    std::vector<std::string> Take();

private:
    std::mutex mutex_;
    std::vector<std::string> pending_;
};
