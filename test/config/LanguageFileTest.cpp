/*
 * Covers which names count as language files, what loading one does to the shared text table, and
 * how the shipped translations are written. The load tests work on a temporary folder holding the
 * English file, a small valid one and a broken one, and read one caption back to tell which file
 * is in force. As the text table is a singleton, the fixture loads the shipped English again after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "base/TextFormat.h"
#include "config/LanguageFile.h"
#include "config/TextCtrl.h"
#include "support/TempDir.h"

TEST(LanguageFile, OnlyAPlainXmlFileNameNamesALanguage) {
    const std::pair<const char*, bool> cases[] = {
        {"English.xml", true},
        {"Svenska.XML", true},
        {"Deutsch (Schweiz).xml", true},
        {"../../etc/passwd", false},
        {"../English.xml", false},
        {"/usr/share/English.xml", false},
        {"sub/English.xml", false},
        {"C:\\English.xml", false},
        {"C:English.xml", false},
        {".xml", false},
        {".hidden.xml", false},
        {"English.txt", false},
        {"", false},
        {"English\n.xml", false},
    };
    // The extension is matched without regard to case, while a separator, a drive prefix, a
    // leading dot, a line break or an empty name is refused.
    for (const auto& [name, valid] : cases) EXPECT_EQ(IsLanguageFileName(name), valid) << name;
}

class LanguageFileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(SourceDir() + "/resources/Languages/English.xml", folder_ + "English.xml");
        WriteFileBytes(
            folder_ + "Mine.xml",
            "<TesvalTranslation>\n<Control Name=\"TesvalMainForm\">\n<Caption>Mine</Caption>\n</Control>\n");
        WriteFileBytes(folder_ + "Broken.xml", "no marker");
    }
    // Later tests in the same process read the same singleton, so the caption "Mine" must not stay
    // behind.
    void TearDown() override { TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"); }

    static std::string Caption() { return TextCtrl::Instance().GetText("TesvalMainForm", "Caption"); }

    TempDir dir_;
    // Initialised from dir_, so it has to be declared after it. The trailing slash lets file names
    // be appended directly.
    const std::string folder_ = dir_.path() + "/";
};

TEST_F(LanguageFileLoad, AReadableFileIsLoadedWithoutAWord) {
    EXPECT_EQ(LoadLanguage(folder_, "Mine.xml"), "");
    EXPECT_EQ(Caption(), "Mine");
}

TEST_F(LanguageFileLoad, AnythingElseFallsBackToEnglishWithOneMessageNamingIt) {
    WriteFileBytes(
        dir_.File("outside.xml"),
        "<TesvalTranslation>\n<Control Name=\"TesvalMainForm\">\n<Caption>Out</Caption>\n</Control>\n");
    for (const char* name : {"Missing.xml", "Broken.xml", "../outside.xml", "../../etc/passwd"}) {
        SCOPED_TRACE(name);
        // Loading Mine.xml first makes the caption differ from the English one, so the check below
        // proves that English was really loaded again and not just left in place.
        LoadLanguage(folder_, "Mine.xml");
        const std::string message = LoadLanguage(folder_, name);
        EXPECT_EQ(Caption(), "Tesval Test Software");
        const std::string first =
            FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_LanguageFileUnreadable"), {name});
        // The first line of the message is the translated text with the requested name filled in,
        // here looked up after the fallback and so in English.
        EXPECT_EQ(message.substr(0, message.find('\n')), first);
        EXPECT_GT(message.size(), first.size() + 1);  // and why, on a line of its own
    }
}

TEST_F(LanguageFileLoad, WithoutEnglishTheFailureStillEndsTheLoad) {
    // With the fallback gone too, the error reaches the caller as an exception instead of a
    // returned message.
    std::filesystem::remove(folder_ + "English.xml");
    EXPECT_THROW(LoadLanguage(folder_, "Missing.xml"), TextCtrl::ETextError);
}

// A language file is read byte for byte, not as XML: an entity would show as
// written ("Save &amp;&amp; Analyse"), so every shipped text is written as shown.
TEST(LanguageFile, NoShippedFileWritesATextAsAnEntity) {
    const std::regex entity("&(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/resources/Languages")) {
        if (!IsLanguageFileName(entry.path().filename().string())) continue;
        ++files;
        const std::string text = ReadFileBytes(entry.path().string());
        int line = 1;
        size_t lineStart = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entity); it != std::sregex_iterator();
             ++it) {
            const size_t at = static_cast<size_t>(it->position());
            for (; lineStart < at; ++lineStart)
                if (text[lineStart] == '\n') ++line;
            ADD_FAILURE() << entry.path().filename().string() << " line " << line << ": " << it->str();
        }
    }
    // An empty or wrongly located folder would otherwise pass without a single file having been
    // read.
    EXPECT_GT(files, 0);
}
