#pragma once
// The base of the anaerobic exporters: each offers a compact, an extended and
// a raw table as Windows-1252 text (TAB between cells, LF after rows), and
// Export sends the one the user picks to the clipboard or into a new file.
// Files are never overwritten: a taken name is numbered.
#include <string>

class ExportDestination;

class DataExporter {
public:
    virtual ~DataExporter() = default;

    virtual std::string CompactText() = 0;
    // Lets an exporter prepare its texts ahead of time; Export does not call it.
    virtual void Build(bool withHeader) = 0;
    // Empty when the exporter has no such table.
    virtual std::string ExtendedText() = 0;
    virtual std::string RawText() = 0;

    // Asks `destination` where to, then writes there. Exported is false when
    // the user cancelled, a text could not be made or the file could not be
    // written (the user is told why); true otherwise.
    void Export(ExportDestination& destination, const std::string& defaultName, bool extendedAllowed,
                bool rawAllowed);

    // `chosen` when no such file exists, else the part before its first ".xls"
    // (the whole name when it has none) + " (n).xls" for the first free n.
    static std::string MakeFreeFileName(const std::string& chosen);

    bool Exported = false;

private:
    // Writes `text` byte for byte into a new file named after `chosen`.
    void WriteFile(const std::string& chosen, const std::string& text);
};
