#pragma once
// Shared pieces of the fuzz targets: a scratch folder for targets whose code
// reads files, and a check that aborts so libFuzzer records the input.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/Paths.h"

namespace fuzz {

inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        // In memory where possible: the targets write and sync a file per input.
        char pattern[] = "/dev/shm/tesval-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        char fallback[] = "/tmp/tesval-fuzz-XXXXXX";
        if (!made) made = ::mkdtemp(fallback);
        if (!made) std::abort();
        return std::string(made) + "/";
    }();
    return dir;
}

inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchDir() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

#define FUZZ_CHECK(condition)                                                     \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                         \
        }                                                                         \
    } while (0)

}  // namespace fuzz
