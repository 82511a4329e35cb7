#pragma once
// What the user is told when SQLite fails on the database file: the file,
// the system's reason when the file or its disk caused the failure, and
// SQLite's own text. SQLite's text alone misleads: it says "disk I/O error"
// for a file the program may not write and "attempt to write a readonly
// database" for a file whose folder was removed.
#include <functional>
#include <optional>
#include <string>

// SQLite's "database is locked" as the user is told it: the file, that another
// program uses it, and SQLite's reason on a line of its own.
std::string DatabaseInUseText(const std::string& path, const std::string& reason);
// The same for a read that gave up on the lock: nothing was changed, and what
// is shown may be incomplete until the other program has finished.
std::string DatabaseInUseForReadingText(const std::string& path, const std::string& reason);
// A result code of another connection's lock (SQLITE_BUSY, SQLITE_LOCKED, extended or not).
bool IsLockedCode(int code);

// Causes that lie with the file or its disk rather than with a statement.
enum class FileFailureReason {
    NoSpace,       // the disk is full
    ReadOnly,      // the file, its folder or its disk takes no writes
    NoPermission,  // the system lets this program not write there
    Gone,          // the file or its folder was removed or moved
    DeviceError,   // the disk failed to read or write
    Damaged,       // the file is no sound database
};

// What the system answers to writing at a path: 0 when it would let this
// program write there, otherwise the errno of access(path, W_OK).
using WriteAccess = std::function<int(const std::string& path)>;
int SystemWriteAccess(const std::string& path);

// The cause of SQLite's extended result code on the database file at `path`;
// `systemErrno` is the error of the system call (sqlite3_system_errno),
// heeded only for the I/O and open failures SQLite sets it for. Where SQLite
// has no errno for them (a write refused for the immutable flag), or ENOENT
// while the file and its folder are there (left by its read-only retry of a
// journal it could not create, as on a read-only mount), the reason is the
// one `access` gives for the file and its folder: gone, a read-only disk, or
// no permission (the immutable flag included). SQLite's "read-only" (a file
// it opened for reading only) is asked of `access` the same way, as the
// start's notice is (ReadOnlyDatabaseText), and stays read-only where `access`
// finds no cause; a file moved under the connection is gone. nullopt when the
// file is not the cause.
std::optional<FileFailureReason> FileFailureReasonOf(int extendedCode, int systemErrno,
                                                     const std::string& path,
                                                     const WriteAccess& access = SystemWriteAccess);

// A failure the file or its disk causes: every further write to the file
// would meet it too (no space, read-only, removed, I/O, damaged).
bool IsFileFailure(int extendedCode);

// The reason as a phrase of the language file; nullopt without one.
std::optional<std::string> FileFailureReasonText(FileFailureReason reason);

// What the user is told when the file could be opened for reading only
// (SQLite falls back to that without a word): the file, and why the system
// refuses writing it as `access` answers for the file and its folder.
std::string ReadOnlyDatabaseText(const std::string& path, const WriteAccess& access = SystemWriteAccess);

// SQLite finds the journal of a write that was interrupted (a crash, a power
// cut) beside the file and must undo the write from it before anything is
// read, which it cannot where the file or its folder takes no writes: it cannot
// remove the journal (SQLITE_IOERR_DELETE), or may only read the file
// (SQLITE_READONLY_ROLLBACK). The reason the user is told for that: the change
// kept beside the file, and why it cannot be undone as the system's errno or
// `access` for the file and its folder tells it (read-only where neither does).
// nullopt for any other failure, where no journal is beside the file, and
// without a language file.
std::optional<std::string> InterruptedWriteReason(const std::string& path, int extendedCode, int systemErrno,
                                                  const WriteAccess& access = SystemWriteAccess);

// The whole message: "database is locked" and its kind name the other
// program (DatabaseInUseText); other failures name the file, the reason
// when there is one, and SQLite's text.
std::string DatabaseErrorText(const std::string& path, int extendedCode, int systemErrno,
                              const std::string& sqliteText);

// The reason that message names for the failure: the system's reason when the
// file or its disk caused it, otherwise SQLite's text.
std::string DatabaseErrorReason(const std::string& path, int extendedCode, int systemErrno,
                                const std::string& sqliteText);
