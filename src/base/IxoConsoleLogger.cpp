#include "base/IxoConsoleLogger.h"

#include <string>

CIxoConsoleLogger& CIxoConsoleLogger::Instance() {
    static CIxoConsoleLogger logger;
    return logger;
}

void CIxoConsoleLogger::Write(std::string_view text) {
    if (!enabled_) return;
    std::string line(text);
    line += '\n';
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}
