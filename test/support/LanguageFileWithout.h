#pragma once
// For the scope, the program's texts are a copy of the shipped language file
// without one section, as an incomplete translation would be; afterwards the
// shipped texts again.
#include <gtest/gtest.h>

#include <string>

#include "config/TextCtrl.h"
#include "support/TempDir.h"

class ScopedLanguageFileWithout {
public:
    ScopedLanguageFileWithout(const std::string& section, const TempDir& dir) {
        std::string text = ReadFileBytes(Shipped());
        const size_t start = text.find("<Control Name=\"" + section + "\">");
        const std::string end = "</Control>\n";
        const size_t stop = text.find(end, start);
        EXPECT_NE(start, std::string::npos) << section;
        if (start != std::string::npos && stop != std::string::npos)
            text.erase(start, stop + end.size() - start);
        const std::string path = dir.File("Lacking.xml");
        WriteFileBytes(path, text);
        TextCtrl::Instance().Load(path);
        EXPECT_FALSE(TextCtrl::Instance().HasSection(section));
    }
    ~ScopedLanguageFileWithout() { TextCtrl::Instance().Load(Shipped()); }
    ScopedLanguageFileWithout(const ScopedLanguageFileWithout&) = delete;
    ScopedLanguageFileWithout& operator=(const ScopedLanguageFileWithout&) = delete;

private:
    static std::string Shipped() { return SourceDir() + "/resources/Languages/English.xml"; }
};
