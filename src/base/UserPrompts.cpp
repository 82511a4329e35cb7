#include "base/UserPrompts.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<UserPrompts*> g_installed{nullptr};
}

UserPrompts& UserPrompts::Instance() {
    static StderrPrompts fallback;
    UserPrompts* p = g_installed.load();
    return p ? *p : fallback;
}

void UserPrompts::Install(UserPrompts* prompts) { g_installed.store(prompts); }

void StderrPrompts::ShowMessage(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
