// English.xml is edited by many hands and merged line by line; these checks
// catch the two mistakes that merging or an editor makes silently.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "config/TextCtrl.h"
#include "support/TempDir.h"

namespace {

std::string EnglishXml() { return ReadFileBytes(SourceDir() + "/resources/Languages/English.xml"); }

// Offsets of byte sequences that form a UTF-8 multibyte character.
std::vector<size_t> Utf8Sequences(const std::string& bytes) {
    std::vector<size_t> found;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) continue;
        bool continued = true;
        for (size_t k = 1; k < length; ++k) continued &= (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (continued) found.push_back(i);
    }
    return found;
}

}  // namespace

TEST(EnglishLanguageFile, StaysLatin1) {
    const std::string bytes = EnglishXml();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Utf8Sequences(bytes), std::vector<size_t>{}) << "English.xml must be saved as ISO 8859-1, not UTF-8";
    EXPECT_EQ(Utf8Sequences("\xC5strand \xE9t\xE9"), std::vector<size_t>{});
    EXPECT_EQ(Utf8Sequences("x\xC3\x85strand \xE2\x82\xAC"), (std::vector<size_t>{1, 10}));
}

// A block left open swallows the next one (a block ends at the next
// </Control>), and of two blocks with one name only the first is read.
TEST(EnglishLanguageFile, BlocksAreClosedAndNamedOnce) {
    TextCtrl english;
    ASSERT_TRUE(english.Load(SourceDir() + "/resources/Languages/English.xml"));

    std::istringstream lines(EnglishXml());
    std::string line;
    std::map<std::string, int> firstLine;
    std::string open;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t start = line.find("<Control Name=\"");
        if (start != std::string::npos) {
            EXPECT_EQ(open, "") << "line " << number << ": block \"" << open << "\" is not closed";
            const size_t nameStart = start + 15;
            open = line.substr(nameStart, line.find('"', nameStart) - nameStart);
            const auto [it, added] = firstLine.emplace(open, number);
            EXPECT_TRUE(added) << "line " << number << ": section \"" << open << "\" already begins on line "
                               << it->second << "; add its keys to that block";
        }
        if (line.find("</Control>") != std::string::npos) {
            EXPECT_NE(open, "") << "line " << number << ": </Control> without a block";
            open.clear();
        }
    }
    EXPECT_EQ(open, "") << "the last block is not closed";
    EXPECT_TRUE(firstLine.count("TesvalMainForm"));
}

// Of two texts with one key in a block only the first is read; the second is
// a translation nobody sees.
TEST(EnglishLanguageFile, EachKeyStandsOnceInItsBlock) {
    std::istringstream lines(EnglishXml());
    std::string line, block;
    std::map<std::string, int> keyLine;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t start = line.find("<Control Name=\""); start != std::string::npos) {
            block = line.substr(start + 15, line.find('"', start + 15) - start - 15);
            keyLine.clear();
            continue;
        }
        if (line.find("</Control>") != std::string::npos) {
            block.clear();
            continue;
        }
        const size_t open = line.find('<');
        if (block.empty() || open == std::string::npos || line.compare(open, 2, "</") == 0) continue;
        const size_t end = line.find('>', open);
        if (end == std::string::npos) continue;
        const std::string key = line.substr(open + 1, end - open - 1);
        const auto [it, added] = keyLine.emplace(key, number);
        EXPECT_TRUE(added) << "line " << number << ": \"" << block << "/" << key << "\" already stands on line "
                           << it->second;
    }
}
