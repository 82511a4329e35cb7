#pragma once
// A disk that fills up under the SQLite files a test opens, whoever runs the
// test: a VFS of the tests' own that wraps the default one and fails every
// write (xWrite) with SQLITE_FULL from a chosen one on. It is the default VFS
// while a ScopedFullDiskVfs lives; a connection keeps the VFS it was opened
// with, so only the files opened meanwhile meet the full disk, and the program
// opens them as it always does.

// One at a time. A connection opened through it may outlive it: its writes
// then go through to the default VFS unfailed.
class ScopedFullDiskVfs {
public:
    ScopedFullDiskVfs();
    ~ScopedFullDiskVfs();
    ScopedFullDiskVfs(const ScopedFullDiskVfs&) = delete;
    ScopedFullDiskVfs& operator=(const ScopedFullDiskVfs&) = delete;

    // The `nth` write from now on (1: the next one) and every later one fail.
    void FailFromWrite(int nth);
    // Every write is done again.
    void FailNothing();
    // Writes refused since this object was made.
    int FailedWrites() const;
};
