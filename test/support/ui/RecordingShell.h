/*
 * Stands in for the shell without launching anything: paths and web addresses are logged in
 * separate lists, each in call order.
 */
#pragma once
#include <string>
#include <vector>

#include "base/ui/ShellOpener.h"

// Records what would be opened and answers as told.
class RecordingShell : public ShellOpener {
public:
    int Open(const std::string& path) override {
        opened.push_back(path);
        return answer;
    }
    int OpenWebAddress(const std::string& url) override {
        webAddresses.push_back(url);
        return answer;
    }
    std::vector<std::string> webAddresses;
    std::vector<std::string> opened;
    // Both calls return this, so opens report kStarted until a test changes it.
    int answer = ShellOpener::kStarted;
};
