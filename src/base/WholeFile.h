#pragma once
#include <string>

// Replaces the file at `path` by `bytes` only once they are written whole:
// they go to a temporary file beside it, which is then renamed over it, so a
// full disk or a crash never leaves a truncated file behind. A replaced file
// keeps its mode; a new one gets the mode the umask and the shared place give
// (base/SharedPlace.h). A file the user made read-only stays as it is.
// False, with errno set, when nothing was replaced.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
