#pragma once
// Writing a file the user keeps so that it is whole or as it was: a full
// disk, a size limit or a folder that refuses a new file never leaves a
// truncated file behind, nor costs the older one.
#include <string>

// Writes `bytes` as the file `path`: into "<path>.<pid>.tmp" beside it, flushed
// to the disk and closed, then renamed over it. A replaced file keeps its mode,
// a new one gets what the umask and the shared place give (base/SharedPlace.h);
// a link is followed, so the file it names is replaced and the link stays.
// Returns 0 when written, else the system's errno; the file is then as it was
// and no temporary file is left. A file the user may not write is refused, as
// writing into it would be. A device (/dev/null, a pipe) is written into
// directly: it holds no older file to keep.
int WriteWholeFile(const std::string& path, const std::string& bytes);
