#pragma once
// Diagnostic lines on stderr, shown only when the program was started with
// "-debug". Written from the main thread and from the ergometer threads.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>

class CIxoConsoleLogger {
public:
    explicit CIxoConsoleLogger(std::FILE* out = stderr) : out_(out) {}
    CIxoConsoleLogger(const CIxoConsoleLogger&) = delete;
    CIxoConsoleLogger& operator=(const CIxoConsoleLogger&) = delete;

    // Disabled until Enable.
    static CIxoConsoleLogger& Instance();

    void Enable() { enabled_ = true; }
    // Writes the text and a line feed, whole, when enabled.
    void Write(std::string_view text);

private:
    std::FILE* out_;
    std::atomic<bool> enabled_{false};
    std::mutex mutex_;
};
