// Every text the program shows comes from English.xml. These tests find every
// lookup in the sources and check the language file holds it, so a missing
// section or key fails the build's tests instead of a user's session.
//
// Rules the scan enforces:
// - GetText and FindText are called with two string literals (section, key);
// - TranslateControl and TranslateMenuItem get a string literal as section;
// - a line may opt out only with the comment "language-keys: exempt", and only
//   in the files that define the lookups or translate by component name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "config/TextCtrl.h"
#include "support/TempDir.h"

namespace {

const char* const kExemptMarker = "language-keys: exempt";
const std::set<std::string> kMayBeExempt = {"src/config/TextCtrl.h", "src/config/TextCtrl.cpp", "src/base/ui/Translate.h",
                                            "src/base/ui/Translate.cpp", "src/app/ui/ProgramTexts.cpp"};

struct Lookup {
    std::string section;
    std::optional<std::string> key;  // none for the translate helpers
    int line;
};

struct ScanResult {
    std::vector<Lookup> lookups;
    std::vector<std::string> violations;  // "line N: what"
    std::set<int> exemptLines;
};

struct Code {
    std::string text;           // the source with comments blanked out, line breaks kept
    std::vector<bool> literal;  // which characters lie inside a string or character literal
};

Code Lex(const std::string& src) {
    Code code{src, std::vector<bool>(src.size(), false)};
    std::string& out = code.text;
    size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            const size_t open = i;
            for (++i; i < out.size() && out[i] != c && out[i] != '\n'; ++i)
                if (out[i] == '\\') ++i;
            for (size_t k = open + 1; k < i && k < out.size(); ++k) code.literal[k] = true;
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
        } else {
            ++i;
        }
    }
    return code;
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void SkipBlanks(const std::string& code, size_t& i) {
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
}

// Reads a plain string literal at code[i]; false when there is none.
bool ReadLiteral(const std::string& code, size_t& i, std::string& value) {
    SkipBlanks(code, i);
    if (i >= code.size() || code[i] != '"') return false;
    value.clear();
    for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\n') return false;
        if (code[i] == '\\' && i + 1 < code.size()) ++i;
        value += code[i];
    }
    ++i;
    return true;
}

bool ReadChar(const std::string& code, size_t& i, char expected) {
    SkipBlanks(code, i);
    if (i >= code.size() || code[i] != expected) return false;
    ++i;
    return true;
}

ScanResult Scan(const std::string& source) {
    ScanResult result;
    std::istringstream lines(source);
    std::string text;
    for (int line = 1; std::getline(lines, text); ++line)
        if (text.find(kExemptMarker) != std::string::npos) result.exemptLines.insert(line);

    const Code lexed = Lex(source);
    const std::string& code = lexed.text;
    for (const std::string name : {"GetText", "FindText", "TranslateControl", "TranslateMenuItem"}) {
        const bool wantsKey = name == "GetText" || name == "FindText";
        for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
            if (lexed.literal[at] || (at > 0 && IsIdentifierChar(code[at - 1]))) continue;
            size_t i = at + name.size();
            if (i < code.size() && IsIdentifierChar(code[i])) continue;
            if (!ReadChar(code, i, '(')) continue;
            const int line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n'));
            if (result.exemptLines.count(line)) continue;
            Lookup lookup{"", std::nullopt, line};
            std::string key;
            const bool ok = ReadLiteral(code, i, lookup.section) &&
                            (!wantsKey || (ReadChar(code, i, ',') && ReadLiteral(code, i, key) && ReadChar(code, i, ')')));
            if (!ok) {
                result.violations.push_back("line " + std::to_string(line) + ": " + name +
                                            (wantsKey ? " needs two string literals" : " needs a string literal section"));
                continue;
            }
            if (wantsKey) lookup.key = key;
            result.lookups.push_back(lookup);
        }
    }
    return result;
}

std::string Relative(const std::filesystem::path& p) {
    return std::filesystem::relative(p, SourceDir()).generic_string();
}

}  // namespace

TEST(LanguageKeys, ScannerFindsLiteralLookupsAndRefusesOthers) {
    const std::string source =
        "auto a = TextCtrl::Instance().GetText(\"Form\", \"_Key\");\n"      // 1
        "auto b = t.GetText (\n  \"Form\",\n  \"Split\" );\n"               // 2-4
        "auto c = GetText(section, \"_Key\");\n"                            // 5
        "// GetText(\"Commented\", \"Out\")\n"                               // 6
        "/* GetText(\"Block\",\n \"Comment\") */\n"                          // 7-8
        "auto d = DrawTreeGetText(x, y);\n"                                  // 9
        "auto e = GetText(\"A\" \"B\", \"K\");\n"                            // 10
        "auto f = GetText(key, k);  // language-keys: exempt (by name)\n"    // 11
        "TranslateControl(\"Form\", OkButton);\n"                            // 12
        "TranslateMenuItem(kSection, FileMenu);\n"                           // 13
        "const char* g = \"GetText(\\\"Quoted\\\", x)\";\n"                  // 14
        "auto h = t.FindText(\"Form\", \"_Other\");\n"                       // 15
        "auto i = t.FindText(section, key);\n";                             // 16
    const ScanResult r = Scan(source);
    std::vector<std::string> found;
    for (const auto& l : r.lookups)
        found.push_back(std::to_string(l.line) + ":" + l.section + "/" + l.key.value_or("-"));
    EXPECT_EQ(found, (std::vector<std::string>{"1:Form/_Key", "2:Form/Split", "15:Form/_Other", "12:Form/-"}));
    EXPECT_EQ(r.violations, (std::vector<std::string>{
                                "line 5: GetText needs two string literals",
                                "line 10: GetText needs two string literals",
                                "line 16: FindText needs two string literals",
                                "line 13: TranslateMenuItem needs a string literal section",
                            }));
    EXPECT_EQ(r.exemptLines, (std::set<int>{11}));
}

TEST(LanguageKeys, EveryLookupInTheSourcesIsInEnglishXml) {
    TextCtrl english;
    english.Load(SourceDir() + "/resources/Languages/English.xml");

    std::vector<std::string> problems;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() + "/src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string file = Relative(entry.path());
        const ScanResult r = Scan(ReadFileBytes(entry.path().string()));
        for (const auto& v : r.violations) problems.push_back(file + " " + v);
        if (!r.exemptLines.empty() && !kMayBeExempt.count(file))
            problems.push_back(file + " may not opt out of the language-key check");
        for (const auto& l : r.lookups) {
            const std::string where = file + " line " + std::to_string(l.line) + ": ";
            if (!english.HasSection(l.section)) {
                problems.push_back(where + "section \"" + l.section + "\" missing");
            } else if (l.key && !english.FindText(l.section, *l.key)) {
                problems.push_back(where + "key \"" + *l.key + "\" missing in section \"" + l.section + "\"");
            }
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        return all;
    }();
}
