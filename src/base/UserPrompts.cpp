/*
 * Holds the installed prompts in an atomic pointer, so Install and Instance may run on different
 * threads; null selects the static fallback.
 */
#include "base/UserPrompts.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<UserPrompts*> g_installedPrompts{nullptr};
}

UserPrompts& UserPrompts::Instance() {
    static StderrPrompts fallback;
    UserPrompts* p = g_installedPrompts.load();
    return p ? *p : fallback;
}

void UserPrompts::Install(UserPrompts* prompts) { g_installedPrompts.store(prompts); }

void StderrPrompts::ShowMessage(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
