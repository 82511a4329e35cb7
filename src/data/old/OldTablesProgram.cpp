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
        const std::unique_ptr<OldTable> table = reader.Open(argv[1], argv[2]);
        out.Fields(table->FieldNames());
        if (blobFileDamaged) out.BlobFileDamaged();
        for (int r = 0; r < table->RowCount(); ++r) {
            out.Row(table->RowAt(r));
            if (r % 256 == 255 && !WriteAll(out.Take())) return 1;
        }
        out.End();
    } catch (const OldTableError& e) {
        out.Error(e.kind(), e.what());
    } catch (const std::exception& e) {
        out.Error(OldTableError::Kind::Damaged, e.what());
    }
    return WriteAll(out.Take()) ? 0 : 1;
}
