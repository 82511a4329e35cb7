#pragma once
// A fresh home folder in which the program starts straight into its main
// window: an empty settings file (nothing to ask on a first start) and the
// database folder, optionally holding a given database.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

class ProgramHome {
public:
    explicit ProgramHome(const std::string& tag, const std::string& database = {})
        : path_(std::filesystem::temp_directory_path() / ("tesval-" + tag + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        const auto documents = path_ / "Documents" / "Tesval";
        std::filesystem::create_directories(documents / "Tesval Test Software");
        std::filesystem::create_directories(documents / "IxoDB30");
        std::ofstream(documents / "Tesval Test Software" / "Settings.ini").close();
        if (!database.empty()) {
            // A link, not a copy: a start only reads the file, and writing gigabytes
            // before every start would leave the disk busy while the next one is timed.
            std::error_code linkFailed;
            std::filesystem::create_hard_link(database, DatabaseFile(), linkFailed);
            if (linkFailed) std::filesystem::copy_file(database, DatabaseFile());
        }
    }
    ~ProgramHome() { Remove(); }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    // Where the program finds its database.
    std::filesystem::path DatabaseFile() const {
        return path_ / "Documents" / "Tesval" / "IxoDB30" / "ixo.s3db";
    }

    // Before the application object: the home, the offscreen platform, and no
    // serial port at all (an empty TESVAL_PORTS), so that no port is searched,
    // numbered or opened and nothing the machine's ports hold can stop the start.
    // The folders the caller may have moved by the environment are the home's
    // too, so that the program starts on this home's settings and database
    // alone and finds no shared settings of the caller's machine.
    void Use() const {
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (path_ / "Documents").c_str(), 1);
        setenv("TESVAL_SETTINGS_ROOT", (path_ / "Documents" / "Tesval").c_str(), 1);
        setenv("TESVAL_COMMON_DOCUMENTS_DIR", (path_ / "Common").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TESVAL_PORTS", "", 1);
    }

    // In a forked child before exec: the home, the offscreen platform, no messages on stderr.
    void Enter() const {
        Use();
        if (!freopen("/dev/null", "w", stderr)) _exit(127);
    }

    // Also before the end, which a benchmark failing from inside the program's event loop never reaches.
    void Remove() const {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

// A copy of a database for the program to start on, written to the disk before
// anything is timed; removed with the object.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::string& original) {
        if (original.empty()) return;
        path_ = std::filesystem::temp_directory_path() / ("tesval-scratch-" + std::to_string(getpid()) + ".s3db");
        std::filesystem::copy_file(original, path_, std::filesystem::copy_options::overwrite_existing);
        const int fd = open(path_.c_str(), O_RDONLY);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
    ~ScratchDatabase() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove(path_, ignored);
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// What a write to an SQLite file changes: its size, its time and the change
// counter in its header.
struct FileState {
    uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::string counter;

    static FileState Of(const std::string& path) {
        FileState state{std::filesystem::file_size(path), std::filesystem::last_write_time(path),
                        std::string(4, '\0')};
        std::ifstream file(path, std::ios::binary);
        file.seekg(24);
        file.read(state.counter.data(), 4);
        return state;
    }
    bool operator==(const FileState& o) const {
        return size == o.size && written == o.written && counter == o.counter;
    }
};

}  // namespace bench
