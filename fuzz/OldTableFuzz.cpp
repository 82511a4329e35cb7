// Any file handed to the import as an old Paradox table (and, after the
// marker "\0MB\0", as its blob file): read through the old-table reader
// program with a one-second cap, it gives a table or a reader error, never a
// crash or undefined behaviour here. A table that times out or stops its
// reader is a refusal, which is what the reader program is there for.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "data/old/ChildOldTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string marker("\0MB\0", 4);
    const size_t split = bytes.find(marker);
    const std::string table = bytes.substr(0, split);
    fuzz::WriteScratchFile("FUZZ.DB", reinterpret_cast<const uint8_t*>(table.data()), table.size());
    const std::string blobFile = fuzz::ScratchDir() + "FUZZ.MB";
    if (split == std::string::npos) {
        std::remove(blobFile.c_str());
    } else {
        const std::string blobs = bytes.substr(split + marker.size());
        fuzz::WriteScratchFile("FUZZ.MB", reinterpret_cast<const uint8_t*>(blobs.data()), blobs.size());
    }
    ChildOldTableReader reader({}, {}, {std::chrono::seconds(1), std::chrono::milliseconds(0)});
    try {
        const auto read = reader.Open(fuzz::ScratchDir(), "FUZZ");
        for (int r = 0; r < read->RowCount(); ++r)
            for (const std::string& field : read->FieldNames()) (void)read->AsString(r, field);
    } catch (const OldTableError&) {}
    return 0;
}
