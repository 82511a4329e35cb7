/*
 * Carries one export from the user's choice to the clipboard or a new file. Export asks for the
 * destination, has the derived exporter make its texts, and hands the chosen one on; WriteFile
 * then claims an unused name and writes the bytes. `Exported` is set at the start and withdrawn on
 * cancel or failure.
 */
#include "anaerobic/export/DataExporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "anaerobic/export/ExportDestination.h"
#include "base/TextEncoding.h"
#include "base/UserPrompts.h"
#include "config/TextCtrl.h"

namespace {

// The n-th name tried for `chosen`: the name itself, then " (n).xls" numbered.
std::string NumberedExportName(const std::string& chosen, int n) {
    if (n == 0) return chosen;
    // Without ".xls" the search gives npos and the whole name is kept: "run" with n = 2 becomes
    // "run (2).xls", and "run.xlsx" becomes the same.
    const size_t xls = chosen.find(".xls");
    return chosen.substr(0, xls) + " (" + std::to_string(n) + ").xls";
}

bool ExportFileExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(name), error) || error;
}

void ShowExportFailure(const std::string& detail) {
    UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("DataExporter", "_ExportFailed") + " " +
                                        detail);
}

}  // namespace

// Only looks and creates nothing, so the name can be taken before it is used. WriteFile therefore
// walks the same numbering itself.
std::string DataExporter::MakeFreeFileName(const std::string& chosen) {
    for (int n = 0;; ++n) {
        const std::string name = NumberedExportName(chosen, n);
        if (!ExportFileExists(name)) return name;
    }
}

void DataExporter::Export(ExportDestination& destination, const std::string& defaultName,
                          bool extendedAllowed, bool rawAllowed) {
    Exported = true;
    const std::optional<ExportDestination::Choice> choice =
        destination.Choose(defaultName, extendedAllowed, rawAllowed);
    if (!choice) {
        Exported = false;
        return;
    }
    const int item = choice->item;
    // The choice is an index among the items offered. With the extended file removed, the raw file
    // moves up from 3 to 2, so 2 then means raw.
    const bool wantsRaw =
        item == ExportDestination::kRawFile || (item == ExportDestination::kExtendedFile && !extendedAllowed);
    std::string text;
    try {
        // The compact text is made first whatever was chosen: an exporter may keep data from it
        // that RawText needs, as TestDataExporter does with its flywheel log.
        const std::string compact = CompactText();
        const std::string extended = ExtendedText();
        if (item == ExportDestination::kClipboard || item == ExportDestination::kCompactFile) {
            text = compact;
        } else if (!wantsRaw) {
            text = extended;
        } else {
            if (choice->fileName.empty()) return;  // nothing to write to
            text = RawText();
        }
    } catch (const std::exception& error) {
        UserPrompts::Instance().ShowMessage(error.what());
        Exported = false;
        return;
    }
    if (item == ExportDestination::kClipboard) {
        // The texts are Windows-1252 but the clipboard takes UTF-8; files get the bytes unchanged.
        destination.PutOnClipboard(TextEncoding::Cp1252ToUtf8(text));
        return;
    }
    if (choice->fileName.empty()) return;
    WriteFile(choice->fileName, text);
}

void DataExporter::WriteFile(const std::string& chosen, const std::string& text) {
    // O_EXCL: a file another program creates meanwhile is never overwritten;
    // the next number is taken instead.
    int fd = -1;
    std::string name;
    for (int n = 0; fd < 0; ++n) {
        name = NumberedExportName(chosen, n);
        if (ExportFileExists(name)) continue;
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name taken since the check moves on to the next number; other errors would recur
        // for each name, so they end the export.
        if (fd < 0 && errno != EEXIST) {
            ShowExportFailure(name + ": " + std::strerror(errno));
            Exported = false;
            return;
        }
    }
    size_t written = 0;
    while (written < text.size()) {
        // A write may accept only part of the data, so the loop resumes at `written`; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The error is saved first because close and unlink may change errno; a write of zero
            // bytes sets none and is reported as EIO.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(name.c_str());  // ours, created above: no half table is left
            ShowExportFailure(name + ": " + std::strerror(error));
            Exported = false;
            return;
        }
        written += static_cast<size_t>(n);
    }
    // Some write errors surface only on closing, so success is announced after this.
    if (::close(fd) != 0) {
        ShowExportFailure(name + ": " + std::strerror(errno));
        Exported = false;
        return;
    }
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(name, error);
    UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("DataExporter", "_ExportedSuccesfully") +
                                        " " + (error ? name : full.string()));
}
