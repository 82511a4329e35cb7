#include "data/DatabaseErrorText.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"

namespace {

std::optional<FileFailureReason> ReasonOfErrno(int systemErrno) {
    switch (systemErrno) {
        case ENOSPC:
        case EDQUOT: return FileFailureReason::NoSpace;
        case EROFS: return FileFailureReason::ReadOnly;
        case EACCES:
        case EPERM: return FileFailureReason::NoPermission;
        case ENOENT:
        case ENOTDIR:
        case ESTALE:
        case ENODEV:
        case ENXIO: return FileFailureReason::Gone;
        case EIO: return FileFailureReason::DeviceError;
        default: return std::nullopt;
    }
}

bool IsMissing(int accessResult) { return accessResult == ENOENT || accessResult == ENOTDIR; }

// SQLite's reason for an I/O or open failure, asking the system where SQLite's errno does not tell it.
std::optional<FileFailureReason> ReasonOfSystem(int systemErrno, const std::string& path,
                                                const WriteAccess& access) {
    if (systemErrno != 0 && systemErrno != ENOENT) return ReasonOfErrno(systemErrno);
    if (path.empty()) return systemErrno == ENOENT ? std::optional(FileFailureReason::Gone) : std::nullopt;
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fileAccess = access(path);
    const int folderAccess = access(folder);
    if (IsMissing(fileAccess) || IsMissing(folderAccess)) return FileFailureReason::Gone;
    // A read-only disk refuses before any permission is looked at.
    if (fileAccess == EROFS || folderAccess == EROFS) return FileFailureReason::ReadOnly;
    for (int result : {fileAccess, folderAccess})
        if (result == EACCES || result == EPERM) return FileFailureReason::NoPermission;
    return std::nullopt;
}

// Why the system lets the program only read the file; read-only where it does not tell.
// SQLite carries no errno of its own for this.
FileFailureReason ReadOnlyReasonOfSystem(const std::string& path, const WriteAccess& access) {
    return ReasonOfSystem(0, path, access).value_or(FileFailureReason::ReadOnly);
}

// The phrase of the system's reason for the failure; nullopt when the file is not its cause.
std::optional<std::string> SystemReasonText(const std::string& path, int extendedCode, int systemErrno) {
    const std::optional<FileFailureReason> reason = FileFailureReasonOf(extendedCode, systemErrno, path);
    return reason ? FileFailureReasonText(*reason) : std::nullopt;
}

// The file in the words of `format`, and the reason on a line of its own.
std::string InUseText(const std::optional<std::string>& format, const std::string& path,
                      const std::string& reason) {
    // No language file yet (a tool, the first moments of start-up): the file and the reason still tell it.
    if (!format || format->empty()) return path + "\n" + reason;
    return FormatText(*format, {path}) + "\n" + reason;
}

}  // namespace

int SystemWriteAccess(const std::string& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

std::string DatabaseInUseText(const std::string& path, const std::string& reason) {
    return InUseText(TextCtrl::Instance().FindText("CIxoBDataManager", "_DatabaseInUse"), path, reason);
}

std::string DatabaseInUseForReadingText(const std::string& path, const std::string& reason) {
    return InUseText(TextCtrl::Instance().FindText("CIxoBDataManager", "_DatabaseInUseRead"), path, reason);
}

bool IsLockedCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::optional<FileFailureReason> FileFailureReasonOf(int extendedCode, int systemErrno,
                                                     const std::string& path, const WriteAccess& access) {
    switch (extendedCode & 0xFF) {
        case SQLITE_FULL: return FileFailureReason::NoSpace;
        case SQLITE_READONLY:
            // SQLite finds the file unlinked or renamed under it and takes it as read-only.
            if (extendedCode == SQLITE_READONLY_DBMOVED) return FileFailureReason::Gone;
            // SQLite's word for every file it could open for reading only, whatever the
            // system refused: the start's notice asks the system, and so does each refusal.
            return ReadOnlyReasonOfSystem(path, access);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return FileFailureReason::Damaged;
        case SQLITE_IOERR:
            // Running out of memory is the program's, not the file's.
            if (extendedCode == SQLITE_IOERR_NOMEM) return std::nullopt;
            return ReasonOfSystem(systemErrno, path, access).value_or(FileFailureReason::DeviceError);
        case SQLITE_CANTOPEN: return ReasonOfSystem(systemErrno, path, access);
        default: return std::nullopt;
    }
}

bool IsFileFailure(int extendedCode) {
    switch (extendedCode & 0xFF) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN: return true;
        case SQLITE_IOERR: return extendedCode != SQLITE_IOERR_NOMEM;
        default: return false;
    }
}

std::optional<std::string> FileFailureReasonText(FileFailureReason reason) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (reason) {
        case FileFailureReason::NoSpace: return texts.FindText("CIxoBDataManager", "_NoSpaceLeft");
        case FileFailureReason::ReadOnly: return texts.FindText("CIxoBDataManager", "_FileReadOnly");
        case FileFailureReason::NoPermission: return texts.FindText("CIxoBDataManager", "_NoWritePermission");
        case FileFailureReason::Gone: return texts.FindText("CIxoBDataManager", "_FileGone");
        case FileFailureReason::DeviceError: return texts.FindText("CIxoBDataManager", "_DiskError");
        case FileFailureReason::Damaged: break;
    }
    return texts.FindText("CIxoBDataManager", "_FileDamaged");
}

std::string ReadOnlyDatabaseText(const std::string& path, const WriteAccess& access) {
    return FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_DatabaseReadOnly"),
                      {path, FileFailureReasonText(ReadOnlyReasonOfSystem(path, access)).value_or("")});
}

std::optional<std::string> InterruptedWriteReason(const std::string& path, int extendedCode, int systemErrno,
                                                  const WriteAccess& access) {
    if (extendedCode != SQLITE_IOERR_DELETE && extendedCode != SQLITE_READONLY_ROLLBACK) return std::nullopt;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path + "-journal", ec)) return std::nullopt;
    const auto format = TextCtrl::Instance().FindText("CIxoBDataManager", "_InterruptedWriteKept");
    // No language file yet (a tool): SQLite's text tells it.
    if (!format) return std::nullopt;
    // SQLite sets an errno for the journal it could not remove, none for a file it may only read.
    const int errnoOfTheFailure = extendedCode == SQLITE_IOERR_DELETE ? systemErrno : 0;
    const FileFailureReason cause =
        ReasonOfSystem(errnoOfTheFailure, path, access).value_or(FileFailureReason::ReadOnly);
    return FormatText(*format, {FileFailureReasonText(cause).value_or("")});
}

std::string DatabaseErrorReason(const std::string& path, int extendedCode, int systemErrno,
                                const std::string& sqliteText) {
    return SystemReasonText(path, extendedCode, systemErrno).value_or(sqliteText);
}

std::string DatabaseErrorText(const std::string& path, int extendedCode, int systemErrno,
                              const std::string& sqliteText) {
    if (IsLockedCode(extendedCode)) return DatabaseInUseText(path, sqliteText);
    // A database that was never opened on a file has only SQLite's word.
    if (path.empty()) return sqliteText;
    const std::optional<std::string> reasonText = SystemReasonText(path, extendedCode, systemErrno);
    const TextCtrl& texts = TextCtrl::Instance();
    if (reasonText)
        if (const auto format = texts.FindText("CIxoBDataManager", "_DatabaseFileFailed"))
            return FormatText(*format, {path, *reasonText, sqliteText});
    if (const auto format = texts.FindText("CIxoBDataManager", "_DatabaseFailed"))
        return FormatText(*format, {path, sqliteText});
    // No language file yet (a tool, the first moments of start-up): the file and SQLite's text still tell it.
    return path + "\n" + sqliteText;
}
