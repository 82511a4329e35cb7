/*
 * Wraps SQLite's default VFS so that writes can be made to fail with SQLITE_FULL on demand. Once
 * it is registered as the default, new files are opened by WrappedOpen, which puts the inner VFS's
 * file behind a wrapper in the one block SQLite allocates and installs methods that forward to it.
 * Only WrappedWrite adds behaviour: it counts the writes of all wrapped files together and
 * compares the count with a threshold set through ScopedFullDiskVfs. The counters and the VFS are
 * function-local statics, so files still open after that object is gone keep valid pointers.
 */
#include "support/FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace {

// What the files opened through the VFS share. The VFS and its state outlive
// every ScopedFullDiskVfs, so a connection that outlives one stays sound.
struct FullDiskState {
    // Runs on for the whole program, refused writes included; the constructor does not reset it,
    // since FailFromWrite sets its threshold relative to it.
    std::atomic<long> writes{0};
    std::atomic<long> failFrom{0};  // the first write to fail; 0: none fails
    std::atomic<int> failed{0};
    bool registered = false;
};

FullDiskState& State() {
    static FullDiskState state;
    return state;
}

// The default VFS before this one was first registered.
sqlite3_vfs* Inner() {
    // Looked up once, and that must happen before the wrapper becomes the default: a later first
    // lookup would find the wrapper itself, and each forwarded call would recurse. The constructor
    // ensures it, as building FullDiskVfs() as the argument comes before the registration.
    static sqlite3_vfs* const inner = sqlite3_vfs_find(nullptr);
    return inner;
}

// A file of the inner VFS, followed in the same block by the inner file itself.
struct WrappedFile {
    // Must stay the first member: SQLite holds only a sqlite3_file pointer, and the casts to
    // WrappedFile rely on both having the same address.
    sqlite3_file base;
    sqlite3_io_methods methods;  // the inner file's, its writes counted
    sqlite3_file* inner;
};

// Rounded up to a multiple of 8 to keep the inner file aligned: a size of 260 would give 267 / 8 *
// 8 = 264.
constexpr size_t kInnerOffset = (sizeof(WrappedFile) + 7) / 8 * 8;

sqlite3_file* InnerOf(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->inner; }
const sqlite3_io_methods& InnerMethods(sqlite3_file* file) { return *InnerOf(file)->pMethods; }

int WrappedWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    FullDiskState& state = State();
    // Incremented and read in one atomic step, so writes on different threads get different
    // numbers.
    const long nth = ++state.writes;
    const long failFrom = state.failFrom;
    // The threshold stays set, so with 8 the write numbered 7 passes while 8, 9 and later ones
    // fail. A refused write leaves the inner file untouched.
    if (failFrom != 0 && nth >= failFrom) {
        ++state.failed;
        return SQLITE_FULL;
    }
    return InnerMethods(file).xWrite(InnerOf(file), data, amount, offset);
}

// Every method but the write goes to the inner file as it is.
sqlite3_io_methods WrappedMethods(const sqlite3_io_methods& inner) {
    sqlite3_io_methods m{};
    // SQLite decides by this version which methods it may call, so it has to match the groups
    // filled in below.
    m.iVersion = inner.iVersion;
    m.xClose = [](sqlite3_file* f) { return InnerMethods(f).xClose(InnerOf(f)); };
    m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return InnerMethods(f).xRead(InnerOf(f), data, amount, offset);
    };
    m.xWrite = WrappedWrite;
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return InnerMethods(f).xTruncate(InnerOf(f), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) { return InnerMethods(f).xSync(InnerOf(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return InnerMethods(f).xFileSize(InnerOf(f), size);
    };
    m.xLock = [](sqlite3_file* f, int lock) { return InnerMethods(f).xLock(InnerOf(f), lock); };
    m.xUnlock = [](sqlite3_file* f, int lock) { return InnerMethods(f).xUnlock(InnerOf(f), lock); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return InnerMethods(f).xCheckReservedLock(InnerOf(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return InnerMethods(f).xFileControl(InnerOf(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return InnerMethods(f).xSectorSize(InnerOf(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return InnerMethods(f).xDeviceCharacteristics(InnerOf(f));
    };
    // Tables below version 2 end before the shared-memory methods, so reading them there would go
    // past what the inner VFS provides.
    if (inner.iVersion >= 2) {
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** map) {
            return InnerMethods(f).xShmMap(InnerOf(f), page, size, extend, map);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return InnerMethods(f).xShmLock(InnerOf(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { InnerMethods(f).xShmBarrier(InnerOf(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return InnerMethods(f).xShmUnmap(InnerOf(f), deleteFlag);
        };
    }
    if (inner.iVersion >= 3) {
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** page) {
            return InnerMethods(f).xFetch(InnerOf(f), offset, amount, page);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            return InnerMethods(f).xUnfetch(InnerOf(f), offset, page);
        };
    }
    return m;
}

int WrappedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    // Clears base.pMethods, so that a failed inner open that sets no methods leaves SQLite nothing
    // to close.
    std::memset(wrapped, 0, sizeof(WrappedFile));
    wrapped->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kInnerOffset);
    sqlite3_vfs* inner = Inner();
    const int rc = inner->xOpen(inner, name, wrapped->inner, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed open.
    if (wrapped->inner->pMethods) {
        wrapped->methods = WrappedMethods(*wrapped->inner->pMethods);
        // The table lies in the file's own block and so lives exactly as long as the file.
        wrapped->base.pMethods = &wrapped->methods;
    }
    return rc;
}

sqlite3_vfs& FullDiskVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* inner = Inner();
        if (!inner) throw std::runtime_error("SQLite has no VFS to wrap");
        sqlite3_vfs v{};
        v.iVersion = 2;
        // SQLite allocates this many bytes for each file, so it has to cover the wrapper, its
        // padding and whatever the inner VFS keeps in its own file.
        v.szOsFile = static_cast<int>(kInnerOffset) + inner->szOsFile;
        v.mxPathname = inner->mxPathname;
        v.zName = "tesval-full-disk";
        v.xOpen = WrappedOpen;
        v.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            return Inner()->xDelete(Inner(), name, syncDir);
        };
        v.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return Inner()->xAccess(Inner(), name, flags, out);
        };
        v.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return Inner()->xFullPathname(Inner(), name, size, out);
        };
        v.xDlOpen = [](sqlite3_vfs*, const char* name) { return Inner()->xDlOpen(Inner(), name); };
        v.xDlError = [](sqlite3_vfs*, int size, char* out) { Inner()->xDlError(Inner(), size, out); };
        v.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
            return Inner()->xDlSym(Inner(), handle, symbol);
        };
        v.xDlClose = [](sqlite3_vfs*, void* handle) { Inner()->xDlClose(Inner(), handle); };
        v.xRandomness = [](sqlite3_vfs*, int size, char* out) {
            return Inner()->xRandomness(Inner(), size, out);
        };
        v.xSleep = [](sqlite3_vfs*, int microseconds) { return Inner()->xSleep(Inner(), microseconds); };
        v.xCurrentTime = [](sqlite3_vfs*, double* now) { return Inner()->xCurrentTime(Inner(), now); };
        v.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
            return Inner()->xGetLastError(Inner(), size, out);
        };
        v.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
            return Inner()->xCurrentTimeInt64(Inner(), now);
        };
        return v;
    }();
    return vfs;
}

}  // namespace

ScopedFullDiskVfs::ScopedFullDiskVfs() {
    FullDiskState& state = State();
    // Thrown before any counter is touched, so the object already alive keeps its threshold and
    // its failures.
    if (state.registered) throw std::logic_error("one full disk at a time");
    state.failFrom = 0;
    state.failed = 0;
    if (sqlite3_vfs_register(&FullDiskVfs(), 1) != SQLITE_OK)
        throw std::runtime_error("SQLite refused the full disk's VFS");
    // Set only after success; a refused registration leaves the way free for another try.
    state.registered = true;
}

ScopedFullDiskVfs::~ScopedFullDiskVfs() {
    // Connections still open keep the wrapped methods, so the threshold must go or their writes
    // would continue to fail.
    FailNothing();
    sqlite3_vfs_unregister(&FullDiskVfs());
    State().registered = false;
}

void ScopedFullDiskVfs::FailFromWrite(int nth) {
    FullDiskState& state = State();
    // After 7 writes an nth of 1 gives 8, the very next write. nth must be at least 1: 0 before
    // any write would give 0, which means that none fails.
    state.failFrom = state.writes + nth;
}

void ScopedFullDiskVfs::FailNothing() { State().failFrom = 0; }

int ScopedFullDiskVfs::FailedWrites() const { return State().failed; }
