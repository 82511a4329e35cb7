#pragma once
// Work done as an unprivileged user: the tests run as root, which passes every
// permission check, so what another user may do is tried in a child process
// that has given root up.
#include <sys/types.h>

#include <functional>
#include <string>

// A user ID and a group ID that no account and no group of this machine has, from `from` on.
uid_t UnusedUserId(uid_t from);
gid_t UnusedGroupId(gid_t from);

// Runs `work` in a child process that belongs to group `gid` alone and runs as
// `uid` with the umask `mask`. The child ends after it; nothing it changes in
// memory comes back. Returns what the work returned (empty when it succeeded),
// or why the child could not become the user or ended abnormally.
std::string RunAsUser(uid_t uid, gid_t gid, mode_t mask, const std::function<std::string()>& work);
