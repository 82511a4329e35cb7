#pragma once
// An INI file edited in place, the way the Windows profile functions do it:
// section and key names match without regard to ASCII case, a replaced key
// keeps its line, a new key goes after the last entry of its section, a new
// section goes to the end of the file, and every other line (unknown keys,
// comments, blank lines) is written back unchanged. Saving an unchanged
// document therefore reproduces the same bytes.
//
// The document is held as UTF-8. A file that is not valid UTF-8 is taken as
// Windows-1252 (a file written on Windows by an earlier release) and saved as UTF-8.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    explicit IniFile(std::string path);

    // Reads the file. A missing file gives an empty document and true;
    // false when the file exists but cannot be read.
    bool Load();
    // Writes the whole document; false when the file cannot be written.
    bool Save() const;

    const std::string& Path() const { return path_; }
    // Why the last Load or Save failed, in the system's words ("Is a directory").
    const std::string& Failure() const { return failure_; }

    // The value as written after '=', blanks around it removed; nullopt when
    // the section or the key is absent.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, const std::string& fallback) const;
    // A value that is not a whole number in range gives the fallback.
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
    // Any non-zero integer is true; a value that is not an integer gives the fallback.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    // Read with the process's decimal separator.
    double ReadFloat(std::string_view section, std::string_view key, double fallback) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // 15 significant digits with the process's decimal separator.
    void WriteFloat(std::string_view section, std::string_view key, double value);

    // The document as Save writes it.
    std::string Text() const;

private:
    struct Section {
        size_t header;     // index of the "[name]" line
        size_t end;        // one past the section's last line
        size_t lastEntry;  // index after which a new key goes
    };

    std::optional<Section> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const Section& s, std::string_view key) const;

    std::string path_;
    std::vector<std::string> lines_;
    std::string lineEnd_ = "\n";
    mutable std::string failure_;
};
