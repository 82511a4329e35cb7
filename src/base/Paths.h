#pragma once
#include <string>

namespace Paths {

// The folder that holds the program's data files (Languages/, nomogram and
// norm files, the manual), with a trailing '/'. The program only reads it.
// $TESVAL_PROGRAM_DIR overrides it (tests point it at a folder of their own).
std::string ProgramFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents, with a trailing '/'.
std::string UserDocumentsFolder();

// The documents folder shared by every user of the machine, with a trailing '/':
// $TESVAL_COMMON_DOCUMENTS_DIR when set, else $TESVAL_SETTINGS_ROOT when set, else "/srv/".
std::string CommonDocumentsFolder();

// The folder "Tesval" that holds the settings folder and the database folder,
// with a trailing '/': $TESVAL_SETTINGS_ROOT when set, else the user's documents + "Tesval/".
std::string SettingsRoot();

// Joins two path pieces with exactly one '/'.
std::string Join(const std::string& a, const std::string& b);

bool IsDirectory(const std::string& path);
bool FileExists(const std::string& path);
// Appends the file's bytes; false when it cannot be opened or read to its end,
// or (errno EFBIG) when it holds more than `limit` bytes.
bool ReadFile(const std::string& path, std::string& bytes, size_t limit = static_cast<size_t>(-1));
// Writes all of `bytes` to `fd`, going on after a signal; false on a write error.
bool WriteAll(int fd, const std::string& bytes);
// Reads exactly `size` bytes at offset `at` of `fd`, going on after a signal;
// false on a read error or when the file ends first.
bool ReadAllAt(int fd, void* into, size_t size, long long at);
// Whether a file could be created in the folder now.
bool IsWritableDirectory(const std::string& path);

}  // namespace Paths
