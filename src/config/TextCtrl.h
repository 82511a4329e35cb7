#pragma once
// The texts of the current language file, looked up by section and key. The
// section is a form's component name or a fixed name chosen by non-form code.
//
// Always call GetText with two string literals: a test finds every call in
// the sources and checks that English.xml holds the pair.
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

class CIxoConsoleLogger;

class TextCtrl {
public:
    class ETextError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static TextCtrl& Instance();

    // A missing section is written to `log`, once per section and loaded file.
    explicit TextCtrl(CIxoConsoleLogger* log = nullptr);

    // Replaces the texts with the file's bytes, each taken as one Latin-1
    // character. Throws ETextError "Not a proper IXO xml file!" when the file
    // cannot be read or lacks the marker (whatever was read stays).
    bool Load(const std::string& path);

    // The key's value in the section's block as UTF-8, with "[nl]" and "[tab]"
    // replaced by a line feed and a tab; empty when the key or the whole
    // section is absent, so that a window keeps its built-in captions and
    // nothing running is lost to an incomplete language file. A section name
    // is cut at its first '_' ("SettingsForm_2" reads "SettingsForm").
    std::string GetText(std::string_view section, std::string_view key) const;  // language-keys: exempt (declaration)
    // As GetText, but nullopt when the key or the section is absent.
    std::optional<std::string> FindText(std::string_view section, std::string_view key) const;  // language-keys: exempt (declaration)
    bool HasSection(std::string_view section) const;

private:
    static constexpr size_t kAbsent = std::string::npos;
    struct Block {
        size_t start = kAbsent;
        size_t end = kAbsent;
    };
    // Where the section's block lies in the text: searched once per section and
    // file, since a window asks for dozens of texts and the file is long.
    Block SectionBlock(std::string_view section) const;

    CIxoConsoleLogger* log_;
    std::string text_;
    mutable std::mutex blocksLock_;
    mutable std::unordered_map<std::string, Block> blocks_;
};
