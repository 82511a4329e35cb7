#include <gtest/gtest.h>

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
        try {
            texts_.GetText(section, "Caption");
        } catch (const TextCtrl::ETextError& e) {
            return e.what();
        }
        return "found";
    }

    TempDir dir_;
    TextCtrl texts_;
};

}  // namespace

TEST_F(TextCtrlTest, LooksUpTheFirstBlockAndKeyAsStored) {
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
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
        EXPECT_EQ(texts_.GetText(c.section, c.key), c.value.value_or("")) << c.section << "/" << c.key;
    }
}

TEST_F(TextCtrlTest, MissingSectionNamesItAsGiven) {
    EXPECT_EQ(LookupError("Missing"), "Error: \"Missing\" not found!");
    EXPECT_EQ(LookupError("Missing_2"), "Error: \"Missing_2\" not found!");
    EXPECT_EQ(LookupError("main"), "Error: \"main\" not found!");
    EXPECT_EQ(LookupError("Mai"), "Error: \"Mai\" not found!");
}

TEST_F(TextCtrlTest, LoadNeedsTheMarkerAndNamesTheFileWithoutIt) {
    EXPECT_EQ(LookupError("Main"), "found");  // a lookup before a new file must not outlive it
    EXPECT_EQ(LoadError("TesvalTranslation"), "loaded");
    EXPECT_EQ(LookupError("Main"), "Error: \"Main\" not found!");

    const std::string unmarked = "Not a proper IXO xml file!\n" + dir_.File("other.xml");
    EXPECT_EQ(LoadError("tesvaltranslation"), unmarked);
    EXPECT_EQ(LoadError("<Control Name=\"Main\"><Caption>x</Caption></Control>"), unmarked);
    EXPECT_EQ(LookupError("Main"), "found");  // what was read stays

    try {
        texts_.Load(dir_.File("absent.xml"));
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Not a proper IXO xml file!\n" + dir_.File("absent.xml") + ": No such file or directory");
    }
    EXPECT_EQ(LookupError("Main"), "Error: \"Main\" not found!");
}
