#pragma once
// The place every user of a lab machine shares: the folder "Tesval" of the
// common documents folder and everything below it. Its users are members of
// one group (the administrator gives the folder to it, mode 2775), so what
// the program makes there is writable for that group whoever made it: a
// folder gets the group's read, write and search bits and the set-group-id
// bit (new entries keep the group), a file the group's read and write bits,
// on top of what the user's umask allows. Others get no more than the umask
// gives, and everywhere else the umask alone decides.
//
// Every folder and file the program keeps (settings, database) is made
// through these functions or handed to them right after it was made.
#include <sys/types.h>

#include <string>
#include <system_error>

namespace SharedPlace {

// The shared folder: the common documents folder + "Tesval/".
std::string Folder();
// Whether `path` is the shared folder or lies below it (symbolic links resolved
// as far as the path exists).
bool Holds(const std::string& path);

// The mode a folder or file made in the shared place gets, from the mode it was
// made with under the umask.
mode_t FolderMode(mode_t made);
mode_t FileMode(mode_t made);

// Makes one folder, as std::filesystem::create_directory: true when it was
// made; false without an error when a folder stands there already.
bool CreateFolder(const std::string& path, std::error_code& error);
// Makes the folder and every missing parent, as std::filesystem::create_directories.
bool CreateFolders(const std::string& path, std::error_code& error);

// Gives a file just made at `path` (open through `fd`) its mode in the shared
// place; elsewhere leaves it as made. False, with errno, when it cannot.
bool ShareNewFile(int fd, const std::string& path);
// The same for a file another library made at `path`.
bool ShareNewFile(const std::string& path);

}  // namespace SharedPlace
