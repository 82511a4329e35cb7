// tesval-oldtables FOLDER TABLE: reads one table of the old Paradox database
// (TABLE.DB, with TABLE.MB) in FOLDER and writes it to its standard output as
// an old-table record stream. The program reads old tables through it because
// pxlib may never return on a damaged file, or may crash on it: in a process
// of its own that costs the program nothing but the table.
#include <unistd.h>
#include <cerrno>
#include <string>

#include "data/old/OldTableStream.h"
#include "data/old/PxOldTableReader.h"

namespace {

// The program stopped reading: there is no one left to read for.
struct OutputClosed {};

// Rows go out in pieces of about a pipe's size: the program takes in one
// while the next is read, and no piece grows large enough to cost its own copying.
constexpr size_t kPieceBytes = 64 * 1024;

bool WriteAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    old_table_stream::Writer out;
    bool blobFileDamaged = false;
    PxOldTableReader reader([&](const std::string&) { blobFileDamaged = true; });
    try {
        // Each row goes on as it is read: the program takes them while the
        // next are read, and a large table is never whole in this process.
        std::string piece;
        reader.Read(
            argv[1], argv[2],
            [&](const std::vector<std::string>& names, const OldTable::RecordCounts& counts) {
                out.Fields(names);
                out.Counts(counts);
                if (blobFileDamaged) out.BlobFileDamaged();
            },
            [&](OldTable::Row& row) {
                out.Row(row);
                if (out.Pending() < kPieceBytes) return;
                out.TakeInto(piece);
                if (!WriteAll(piece)) throw OutputClosed{};
            });
        out.End();
    } catch (const OutputClosed&) {
        return 1;
    } catch (const OldTableError& e) {
        out.Error(e.kind(), e.what());
    } catch (const std::exception& e) {
        out.Error(OldTableError::Kind::Damaged, e.what());
    }
    return WriteAll(out.Take()) ? 0 : 1;
}
