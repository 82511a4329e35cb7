// The folders under src/ form layers: a file may include headers of its own
// folder and of folders on a lower layer, never of a sibling or a higher one.
// The same table stands in docs/ARCHITECTURE.md; change both together.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "support/TempDir.h"

namespace {

// Layer of each folder; a file belongs to the longest folder of the table its
// path starts with. The exercise families sit on one layer above their shared
// frame, so none of them sees another; a family not listed has no layer.
// "app" (the main window and start-up) is the top and sees every folder.
const std::map<std::string, int> kLayers = {
    {"base", 0},
    {"config", 1},
    {"data", 2},
    {"device", 2},
    {"exercise/frame", 3},
    {"exercise/who_ymca", 4},
    {"exercise/astrand", 4},
    {"exercise/protocols", 4},
    {"exercise/pwc", 4},
    {"exercise/manual", 4},
    {"compare", 5},
    {"anaerobic/runframe", 5},
    {"anaerobic/link", 5},
    {"anaerobic/run", 5},
    {"anaerobic/analysis", 5},
    {"anaerobic/analysis/ui", 5},
    {"anaerobic/compare", 5},
    {"anaerobic/export", 5},
    {"anaerobic/compare/ui", 5},
    {"multi", 6},
    {"guided", 6},
    {"browser", 7},
    {"app", 8},
};

// The anaerobic rooms share one layer; among folders of one layer, a folder
// includes only those named here for it. The windows of the analyses and of
// the bout comparison have rows of their own, since they print and export
// through the export room, which builds on the analyses and the comparison.
const std::map<std::string, std::set<std::string>> kSameLayerIncludes = {
    {"anaerobic/run", {"anaerobic/runframe", "anaerobic/link"}},
    {"anaerobic/compare", {"anaerobic/analysis"}},
    {"anaerobic/export", {"anaerobic/analysis", "anaerobic/compare"}},
    {"anaerobic/analysis/ui", {"anaerobic/analysis", "anaerobic/export"}},
    {"anaerobic/compare/ui", {"anaerobic/analysis", "anaerobic/compare", "anaerobic/export"}},
};

bool MayIncludeSameLayer(const std::string& from, const std::string& to) {
    const auto rooms = kSameLayerIncludes.find(from);
    return rooms != kSameLayerIncludes.end() && rooms->second.count(to) > 0;
}

// The folder of the table whose layer a path under src/ belongs to; the
// path's first folder when none matches.
std::string LayerFolder(const std::string& path) {
    std::string best;
    for (const auto& [folder, layer] : kLayers)
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/' && folder.size() > best.size())
            best = folder;
    return best.empty() ? path.substr(0, path.find('/')) : best;
}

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
    if (toLayer->second == fromLayer->second && MayIncludeSameLayer(from, to)) return std::nullopt;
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
        // Every family builds on the frame; the frame knows no family, and
        // no family knows another.
        {"exercise/astrand/ui/AstrandAnalyzeForm.cpp", "exercise/frame/ui/BaseAnalyzeForm.h", true},
        {"exercise/frame/ui/BaseAnalyzeForm.cpp", "exercise/astrand/AstrandAnalyze.h", false},
        {"exercise/frame/Test.cpp", "exercise/who_ymca/WHOTest.h", false},
        {"exercise/astrand/AstrandTest.cpp", "exercise/who_ymca/WHOTest.h", false},
        {"exercise/who_ymca/ui/WHOAnalyzeForm.cpp", "exercise/protocols/ui/RampAnalyzeForm.h", false},
        {"exercise/pwc/PWCTest.h", "exercise/manual/ManualTest.h", false},
        {"exercise/manual/ManualTest.h", "exercise/frame/LeastPowerRule.h", true},
        {"exercise/unlisted/X.cpp", "exercise/frame/Test.h", false},
        {"compare/ComparisonLoader.cpp", "exercise/who_ymca/WhoAnalyze.h", true},
        // The data layer's sub-folders are the data layer.
        {"data/old/OldTables.cpp", "data/IxoTests.h", true},
        {"data/IxoBDataManager.cpp", "data/anaerobic/IxoTesvalZorqTest.h", true},
        {"data/anaerobic/X.cpp", "data/old/OldTables.h", true},
        {"data/old/OldTables.cpp", "device/Bike.h", false},
        // Nothing below the main window sees it.
        {"exercise/frame/ui/BaseTestForm.cpp", "app/ui/WindowFactory.h", false},
        {"compare/ui/CompareForm.cpp", "app/ui/TesvalMainForm.h", false},
        // The anaerobic rooms: the data path knows nothing of the run, the
        // analyses nothing of the run or of their reports, and no room sees
        // the aerobic comparisons beside it.
        {"anaerobic/run/ZorqTest.h", "anaerobic/runframe/Timer.h", true},
        {"anaerobic/link/ActiveBDReader.cpp", "anaerobic/runframe/Timer.h", false},
        {"anaerobic/runframe/ThreadTimer.h", "anaerobic/link/BikeObserver.h", false},
        {"anaerobic/link/ActiveBDReader.cpp", "anaerobic/run/SystemFactory.h", false},
        {"anaerobic/run/ZorqTestController.h", "anaerobic/link/BikeDataReader.h", true},
        {"anaerobic/run/ui/ZorqTestForm.cpp", "anaerobic/runframe/ui/GuiThreadTimer.h", true},
        {"anaerobic/analysis/ZorqStoredTest.cpp", "anaerobic/run/ZorqTest.h", false},
        {"anaerobic/analysis/WingateDisplay.cpp", "anaerobic/export/WingateReport.h", false},
        {"anaerobic/analysis/ZorqWork.h", "anaerobic/runframe/Timer.h", false},
        {"anaerobic/compare/BoutComparison.cpp", "anaerobic/analysis/IxoTesvalZorqAnalysis.h", true},
        {"anaerobic/analysis/ZorqResultTable.h", "anaerobic/compare/BoutComparison.h", false},
        {"anaerobic/export/BoutComparisonReport.cpp", "anaerobic/compare/BoutComparisonData.h", true},
        {"anaerobic/compare/BoutComparisonView.cpp", "anaerobic/export/DataExporter.h", false},
        {"anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.cpp", "anaerobic/export/ZorqBoutReport.h", true},
        {"anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.cpp", "anaerobic/analysis/ZorqChartData.h", true},
        {"anaerobic/analysis/ui/InertiaForm.cpp", "anaerobic/run/ui/BrakeWeightInput.h", false},
        {"anaerobic/export/ZorqBoutReport.cpp", "anaerobic/analysis/ui/ZorqResultGridDelegate.h", false},
        {"anaerobic/export/ui/QtExportDestination.cpp", "anaerobic/analysis/ui/InertiaForm.h", false},
        {"anaerobic/compare/ui/BoutComparisonForm.cpp", "anaerobic/export/ui/QtExportDestination.h", true},
        {"anaerobic/compare/ui/BoutComparisonForm.cpp", "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h",
         false},
        {"anaerobic/run/ZorqTestController.cpp", "compare/ComparisonLoader.h", false},
        {"compare/ComparisonLoader.cpp", "anaerobic/analysis/ZorqStoredTest.h", false},
        {"anaerobic/ZorqNew.cpp", "anaerobic/runframe/Timer.h", false},
        {"multi/MultiTest.cpp", "anaerobic/run/ZorqTest.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Violation(c.file, c.header).has_value(), c.allowed) << c.file << " -> " << c.header;
}

// A folder of one layer that another of it may include may not, directly or
// through others, include that one back: the rooms' order has no loop.
TEST(IncludeLayers, FoldersOfOneLayerIncludeOneWay) {
    for (const auto& [from, rooms] : kSameLayerIncludes) {
        ASSERT_TRUE(kLayers.count(from)) << from;
        std::set<std::string> reached;
        std::vector<std::string> next(rooms.begin(), rooms.end());
        while (!next.empty()) {
            const std::string room = next.back();
            next.pop_back();
            ASSERT_TRUE(kLayers.count(room)) << room;
            EXPECT_EQ(kLayers.at(room), kLayers.at(from)) << from << " -> " << room;
            EXPECT_NE(room, from) << from << " reaches itself";
            if (room == from || !reached.insert(room).second) continue;
            if (const auto further = kSameLayerIncludes.find(room); further != kSameLayerIncludes.end())
                next.insert(next.end(), further->second.begin(), further->second.end());
        }
    }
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
