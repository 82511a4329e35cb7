/*
 * Checks text lookup by control name and key in a language file, along with the errors and log
 * lines that go with it. The fixture writes kFile to a temporary directory and loads it into
 * texts_, whose log goes to an anonymous temporary stream that Logged() reads back. Loading
 * another file replaces what lookups see, even when that load throws, so the order of loads and
 * lookups within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "base/IxoConsoleLogger.h"
#include "config/TextCtrl.h"
#include "support/TempDir.h"

namespace {

// Latin-1 bytes, as language files are stored.
const char* const kFile =
    "<TesvalTranslation>\n"
    "<Control Name=\"Main\">\n"
    "  <Caption>First</Caption>\n"
    "  <Utf8>\xC3\x85</Utf8>\n"
    "  <Lines>A[nl]B[tab]C</Lines>\n"
    "  <Twice>[nl]x[nl]</Twice>\n"
    "  <Empty></Empty>\n"
    "  <Raw>  &amp; as is  </Raw>\n"
    "  </Backwards><Backwards>\n"
    "</Control>\n"
    "<Control Name=\"Main\">\n"
    "  <Caption>Second</Caption>\n"
    "  <OnlyLater>x</OnlyLater>\n"
    "</Control>\n"
    "<Control Name=\"SettingsForm\">\n"
    "  <Caption>Settings</Caption>\n"
    "</Control>\n"
    "<Control Name=\"\xC5strand\">\n"
    "  <Caption>Test \xE9</Caption>\n"
    "</Control>\n"
    "<Control Name=\"Unclosed\">\n"
    "  <Caption>lost</Caption>\n";

class TextCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(dir_.File("English.xml"), kFile);
        texts_.Load(dir_.File("English.xml"));
    }

    // Loads other bytes into the same texts_, so lookups after it no longer see English.xml. Only
    // ETextError becomes a result; another exception type would fail the test.
    std::string LoadError(const std::string& bytes) {
        WriteFileBytes(dir_.File("other.xml"), bytes);
        try {
            texts_.Load(dir_.File("other.xml"));
        } catch (const TextCtrl::ETextError& e) {
            return e.what();
        }
        return "loaded";
    }

    std::string LookupError(const std::string& section) {
        return texts_.HasSection(section) ? "found" : "Error: \"" + section + "\" not found!";
    }

    // Everything the texts wrote to their log so far.
    std::string Logged() {
        // The stream is read from its start to its end, which leaves the position at the end
        // again, so lines logged later are appended and a second call returns old and new text
        // together.
        std::fflush(logFile_.get());
        std::rewind(logFile_.get());
        std::string text;
        // c is an int so that a 0xFF byte stays distinct from EOF.
        for (int c; (c = std::fgetc(logFile_.get())) != EOF;) text += static_cast<char>(c);
        return text;
    }

    // The order matters: log_ takes the stream and texts_ takes log_ on construction, and
    // destruction runs in reverse.
    TempDir dir_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile_{std::tmpfile(), &std::fclose};
    CIxoConsoleLogger log_{logFile_.get()};
    TextCtrl texts_{&log_};
};

}  // namespace

TEST_F(TextCtrlTest, LooksUpTheFirstBlockAndKeyAsStored) {
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    // A trailing underscore and number is ignored, so Main_3 reads Main. Bytes C3 85 come back as
    // the two characters U+00C3 and U+0085. A block or key without a closing tag after its opening
    // one counts as missing.
    const Case cases[] = {
        {"Main", "Caption", "First"},
        {"Main", "Utf8", "\u00C3\u0085"},  // bytes are characters, never decoded as UTF-8
        {"Main", "Lines", "A\nB\tC"},
        {"Main", "Twice", "\nx\n"},
        {"Main", "Empty", ""},
        {"Main", "Raw", "  &amp; as is  "},
        {"Main", "Backwards", std::nullopt},
        {"Main", "OnlyLater", std::nullopt},  // the block ends at its </Control>
        {"Main", "caption", std::nullopt},
        {"Main_3", "Caption", "First"},
        {"SettingsForm_2", "Caption", "Settings"},
        {"\u00C5strand", "Caption", "Test \u00E9"},
        {"Unclosed", "Caption", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts_.FindText(c.section, c.key), c.value) << c.section << "/" << c.key;
        // GetText returns "" for a missing key as well as an empty one; only FindText tells them
        // apart.
        EXPECT_EQ(texts_.GetText(c.section, c.key), c.value.value_or("")) << c.section << "/" << c.key;
    }
}

// A language file lacking a whole section must not end the program: the
// section reads like one without the key, and the log names it once.
TEST_F(TextCtrlTest, MissingSectionReadsAsMissingKeysAndIsLoggedOncePerFile) {
    log_.Enable();
    // Missing_2 shares its log line with Missing, while main and Mai show that names match by case
    // and in full. Fifteen calls thus leave three lines.
    for (const char* section : {"Missing", "Missing_2", "main", "Mai", "Missing"}) {
        EXPECT_FALSE(texts_.HasSection(section)) << section;
        EXPECT_EQ(texts_.FindText(section, "Caption"), std::nullopt) << section;
        EXPECT_EQ(texts_.GetText(section, "Caption"), "") << section;
    }
    const std::string once =
        "Language file: section \"Missing\" not found\n"
        "Language file: section \"main\" not found\n"
        "Language file: section \"Mai\" not found\n";
    EXPECT_EQ(Logged(), once);

    // A new file is searched anew.
    texts_.Load(dir_.File("English.xml"));
    texts_.GetText("Missing", "Caption");
    EXPECT_EQ(Logged(), once + "Language file: section \"Missing\" not found\n");
}

TEST_F(TextCtrlTest, LoadNeedsTheMarkerAndNamesTheFileWithoutIt) {
    EXPECT_EQ(LookupError("Main"), "found");  // a lookup before a new file must not outlive it
    // The bare marker word is enough to load, even with no control in the file.
    EXPECT_EQ(LoadError("TesvalTranslation"), "loaded");
    EXPECT_EQ(LookupError("Main"), "Error: \"Main\" not found!");

    const std::string unmarked = "Not a proper IXO xml file!\n" + dir_.File("other.xml");
    // The marker is matched by case.
    EXPECT_EQ(LoadError("tesvaltranslation"), unmarked);
    EXPECT_EQ(LoadError("<Control Name=\"Main\"><Caption>x</Caption></Control>"), unmarked);
    EXPECT_EQ(LookupError("Main"), "found");  // what was read stays

    try {
        texts_.Load(dir_.File("absent.xml"));
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& e) {
        // A file that cannot be opened adds the system's reason to the message, and afterwards no
        // section is left.
        EXPECT_EQ(std::string(e.what()),
                  "Not a proper IXO xml file!\n" + dir_.File("absent.xml") + ": No such file or directory");
    }
    EXPECT_EQ(LookupError("Main"), "Error: \"Main\" not found!");
}
