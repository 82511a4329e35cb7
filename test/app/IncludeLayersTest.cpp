// The folders under src/ form layers: a file may include headers of its own
// folder and of folders on a lower layer, never of a sibling or a higher one.
// The same table stands in docs/ARCHITECTURE.md; change both together.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "support/TempDir.h"

namespace {

// Layer of each top-level folder; "app" (the main window and start-up) is the
// top and sees every folder.
const std::map<std::string, int> kLayers = {
    {"base", 0},      {"config", 1},    {"data", 2},  {"device", 2}, {"exercise", 3},
    {"compare", 4},   {"anaerobic", 4}, {"multi", 5}, {"guided", 5}, {"browser", 6},
    {"app", 7},
};

// The folder whose layer a path under src/ belongs to.
std::string LayerFolder(const std::string& path) { return path.substr(0, path.find('/')); }

bool IsQtFolder(const std::string& path) { return path.find("/ui/") != std::string::npos || path.rfind("ui/", 0) == 0; }

struct Include {
    std::string header;
    int line;
};

std::vector<Include> QuotedIncludes(const std::string& text) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> result;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (std::regex_search(line, m, includeLine)) result.push_back({m[1].str(), number});
    }
    return result;
}

// Why `file` may not include `header`, or nothing when it may.
std::optional<std::string> Violation(const std::string& file, const std::string& header) {
    const std::string from = LayerFolder(file);
    const std::string to = LayerFolder(header);
    if (from == "service" || to == "service") {
        if (from != to) return "the service tool shares no code with the main program";
        return std::nullopt;
    }
    const auto fromLayer = kLayers.find(from);
    const auto toLayer = kLayers.find(to);
    if (fromLayer == kLayers.end()) return "folder " + from + " has no layer";
    if (toLayer == kLayers.end()) return "folder " + to + " has no layer";
    if (IsQtFolder(header) && !IsQtFolder(file)) return "core code includes a Qt header";
    if (from == to) return std::nullopt;
    if (toLayer->second >= fromLayer->second) return from + " may not include " + to;
    return std::nullopt;
}

}  // namespace

TEST(IncludeLayers, RuleTable) {
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        {"data/IxoPerson.h", "base/DateTime.h", true},
        {"base/IniFile.cpp", "config/Settings.h", false},
        {"base/ui/Translate.cpp", "config/TextCtrl.h", false},
        {"data/IxoTests.h", "exercise/frame/Test.h", false},
        {"device/ComThread.h", "data/IxoPerson.h", false},  // siblings
        {"exercise/frame/Test.cpp", "device/Bike.h", true},
        {"exercise/frame/ui/IxoTimerDriver.h", "exercise/frame/IxoTimer.h", true},
        {"exercise/frame/Test.cpp", "exercise/frame/ui/IxoTimerDriver.h", false},
        {"browser/ui/X.cpp", "app/ui/TesvalMainForm.h", false},
        {"app/ui/TesvalMainForm.cpp", "browser/ui/MainBrowser.h", true},
        {"config/Settings.cpp", "app/ui/UiServices.h", false},
        {"service/Main.cpp", "device/TesvalFactory.h", false},
        {"service/ui/MainForm.cpp", "service/Serial.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Violation(c.file, c.header).has_value(), c.allowed) << c.file << " -> " << c.header;
}

TEST(IncludeLayers, NoFolderIncludesOneAboveIt) {
    const std::filesystem::path src = std::filesystem::path(SourceDir()) / "src";
    std::vector<std::string> problems;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string file = std::filesystem::relative(entry.path(), src).generic_string();
        for (const Include& include : QuotedIncludes(ReadFileBytes(entry.path().string()))) {
            // Generated headers and includes relative to the file itself.
            if (!std::filesystem::exists(src / include.header)) continue;
            if (const auto why = Violation(file, include.header))
                problems.push_back(file + ":" + std::to_string(include.line) + " " + include.header + ": " + *why);
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        return all;
    }();
}
