/*
 * Checks that writing a whole file either replaces the old content completely or leaves it
 * untouched and returns an errno value. The tests prepare files in a temporary folder, call
 * WriteWholeFile, then compare content, mode and folder entries, so a leftover temporary file
 * shows as an extra name. Failures that need a size limit or another user are provoked in a child
 * process, which hands its result back as text.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>

#include "base/WholeFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

fs::perms Mode(const std::string& path) { return fs::status(path).permissions(); }

TEST(WholeFile, WritesANewFileAndReplacesAnOlderOneKeepingItsMode) {
    TempDir dir;
    ASSERT_EQ(WriteWholeFile(dir.File("new.txt"), "new\n"), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("new.txt")), "new\n");

    // Longer than its replacement, so a write without truncation would leave a visible tail.
    WriteFileBytes(dir.File("kept.txt"), "an older text, longer than the new one\n");
    fs::permissions(dir.File("kept.txt"), fs::perms(0640));
    ASSERT_EQ(WriteWholeFile(dir.File("kept.txt"), "newer\n"), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("kept.txt")), "newer\n");
    EXPECT_EQ(Mode(dir.File("kept.txt")), fs::perms(0640));
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"new.txt", "kept.txt"})) << "no temporary file is left";
}

TEST(WholeFile, ALinkStaysAndTheFileItNamesIsReplaced) {
    TempDir dir;
    WriteFileBytes(dir.File("target.txt"), "older\n");
    // The relative target counts from the link's folder, not from the working directory.
    fs::create_symlink("target.txt", dir.File("link.txt"));
    ASSERT_EQ(WriteWholeFile(dir.File("link.txt"), "newer\n"), 0);
    EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFileBytes(dir.File("target.txt")), "newer\n");
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"target.txt", "link.txt"}));
}

// A pipe stands for a device such as /dev/null: written into, never replaced.
TEST(WholeFile, APipeIsWrittenIntoAndStaysAPipe) {
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader must exist before the write, since opening a pipe for writing otherwise blocks or
    // fails; O_NONBLOCK keeps this open from waiting for a writer in turn.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(WriteWholeFile(pipe, "through\n"), 0);
    char buffer[16] = {};
    // Seven letters and the newline make 8 bytes; the zeroed rest of the buffer ends the string.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 8);
    EXPECT_EQ(std::string(buffer), "through\n");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(WholeFile, AFailedWriteGivesTheReasonAndLeavesTheOlderFileAsItWas) {
    const std::string older = "the older file\n";
    // Three times the limit, so the write cannot complete in the limited child.
    const std::string newer(3 * kChildFileSizeLimit, 'n');
    const ChildSetup sizeLimited{.fileSizeLimit = kChildFileSizeLimit};
    // Root passes permission checks, so the EACCES cases need a user who is bound by them.
    const ChildSetup unprivileged{.user = UnprivilegedUser()};
    struct Case {
        const char* what;
        // Without a value the write runs in the test process itself.
        std::optional<ChildSetup> child;
        bool childMayWriteFolder;
        fs::perms fileMode;
        const char* name;  // of the file written, in the case's folder
        int reason;
    };
    const Case cases[] = {
        {"a write that fails part-way", sizeLimited, true, fs::perms(0644), "out.txt", EFBIG},
        // The file itself may be written: only the new file beside it is refused.
        {"a folder that refuses a new file", unprivileged, false, fs::perms(0666), "out.txt", EACCES},
        {"a file without write permission", unprivileged, true, fs::perms(0444), "out.txt", EACCES},
        {"a folder that is not there", std::nullopt, true, fs::perms(0644), "missing/out.txt", ENOENT},
        {"a folder in the file's place", std::nullopt, true, fs::perms(0644), ".", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.File("folder");
        fs::create_directory(folder);
        WriteFileBytes(folder + "/out.txt", older);
        fs::permissions(folder + "/out.txt", c.fileMode);
        const std::set<std::string> before = Entries(folder);
        const std::string path = folder + "/" + c.name;
        std::string reason;
        if (c.child) {
            // A named local, so that it lasts until the child has finished.
            FolderForChild open(folder, c.childMayWriteFolder);
            const ChildOutcome written = RunInChild(*c.child, [&] {
                // An unreachable folder would give EACCES too and pass for the wrong reason; this
                // text matches no errno number.
                if (::access(folder.c_str(), X_OK) != 0) return std::string("the folder cannot be reached");
                return std::to_string(WriteWholeFile(path, newer));
            });
            reason = written.text;
        } else {
            reason = std::to_string(WriteWholeFile(path, newer));
        }
        EXPECT_EQ(reason, std::to_string(c.reason));
        // Always the original file, even where the case wrote to another path.
        EXPECT_EQ(ReadFileBytes(folder + "/out.txt"), older);
        EXPECT_EQ(Entries(folder), before) << "no temporary file is left";
    }
}

// The counterpart to the EFBIG case: exactly the limit still fits, so that failure comes from the
// size and not from running in a child.
TEST(WholeFile, WithinTheChildsLimitTheSameWriteSucceeds) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    WriteFileBytes(path, "older\n");
    const std::string newer(kChildFileSizeLimit, 'n');
    const ChildOutcome written = RunInChild({.fileSizeLimit = kChildFileSizeLimit},
                                            [&] { return std::to_string(WriteWholeFile(path, newer)); });
    EXPECT_EQ(written.text, "0");
    EXPECT_EQ(ReadFileBytes(path), newer);
}

}  // namespace
