// The folders under src/ form layers: a file may include headers of its own
// folder and of folders on a lower layer, never of a sibling or a higher one.
// The same table stands in docs/ARCHITECTURE.md; change both together. Within
// a folder, no files include each other in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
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

bool IsQtFolder(const std::string& path) {
    return path.find("/ui/") != std::string::npos || path.rfind("ui/", 0) == 0;
}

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

// Calls visit(file, include) for every quoted include under src/ of a header
// that is there, paths relative to src/; returns how many files it read.
template <typename Visit>
int ForEachSourceInclude(Visit visit) {
    const std::filesystem::path src = std::filesystem::path(SourceDir()) / "src";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string file = std::filesystem::relative(entry.path(), src).generic_string();
        for (const Include& include : QuotedIncludes(ReadFileBytes(entry.path().string()))) {
            // Generated headers and includes relative to the file itself.
            if (!std::filesystem::exists(src / include.header)) continue;
            visit(file, include);
        }
    }
    return files;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

// A header and its source file are one node of the include graph, named by
// their path without the extension.
std::string NodeOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

struct IncludeSite {
    std::string file;
    int line;
    std::string header;
};
// Node -> the nodes it includes -> the first include that does.
using IncludeGraph = std::map<std::string, std::map<std::string, IncludeSite>>;

void AddInclude(IncludeGraph& graph, const std::string& file, const Include& include) {
    const std::string from = NodeOf(file);
    const std::string to = NodeOf(include.header);
    graph[to];
    auto& includes = graph[from];
    if (from != to) includes.emplace(to, IncludeSite{file, include.line, include.header});
}

// The circles: each group of two or more nodes that reach one another over
// includes, sorted, in the order of their first node.
class CircleSearch {
public:
    explicit CircleSearch(const IncludeGraph& graph) : graph_(graph) {
        for (const auto& [node, includes] : graph_)
            if (!order_.count(node)) Visit(node);
        std::sort(circles_.begin(), circles_.end());
    }
    const std::vector<std::vector<std::string>>& Circles() const { return circles_; }

private:
    // Tarjan's walk: a node that reaches no node visited before it closes its group.
    void Visit(const std::string& node) {
        const int number = static_cast<int>(order_.size());
        order_[node] = number;
        lowest_[node] = number;
        stack_.push_back(node);
        onStack_.insert(node);
        for (const auto& [next, site] : graph_.at(node)) {
            if (!order_.count(next)) {
                Visit(next);
                lowest_[node] = std::min(lowest_[node], lowest_[next]);
            } else if (onStack_.count(next)) {
                lowest_[node] = std::min(lowest_[node], order_[next]);
            }
        }
        if (lowest_[node] != order_[node]) return;
        std::vector<std::string> group;
        std::string member;
        do {
            member = stack_.back();
            stack_.pop_back();
            onStack_.erase(member);
            group.push_back(member);
        } while (member != node);
        if (group.size() < 2) return;
        std::sort(group.begin(), group.end());
        circles_.push_back(group);
    }

    const IncludeGraph& graph_;
    std::map<std::string, int> order_;
    std::map<std::string, int> lowest_;
    std::vector<std::string> stack_;
    std::set<std::string> onStack_;
    std::vector<std::vector<std::string>> circles_;
};

// One shortest way round the circle from its first node, a line per include.
std::string DescribeCircle(const IncludeGraph& graph, const std::vector<std::string>& circle) {
    const std::set<std::string> members(circle.begin(), circle.end());
    const std::string& start = circle.front();
    std::map<std::string, std::string> reachedFrom;
    std::deque<std::string> next{start};
    std::string last;
    while (!next.empty() && last.empty()) {
        const std::string node = next.front();
        next.pop_front();
        for (const auto& [to, site] : graph.at(node)) {
            if (to == start) {
                last = node;
                break;
            }
            if (members.count(to) && reachedFrom.emplace(to, node).second) next.push_back(to);
        }
    }
    std::vector<std::string> way{start};
    for (std::string node = last; node != start; node = reachedFrom.at(node))
        way.insert(way.begin() + 1, node);
    way.push_back(start);
    std::vector<std::string> steps;
    for (size_t i = 0; i + 1 < way.size(); ++i) {
        const IncludeSite& site = graph.at(way[i]).at(way[i + 1]);
        steps.push_back("  " + site.file + ":" + std::to_string(site.line) + " includes " + site.header);
    }
    return Lines(steps);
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
    std::vector<std::string> problems;
    const int files = ForEachSourceInclude([&](const std::string& file, const Include& include) {
        if (const auto why = Violation(file, include.header))
            problems.push_back(file + ":" + std::to_string(include.line) + " " + include.header + ": " +
                               *why);
    });
    EXPECT_GT(files, 0);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(IncludeLayers, CircleSearchTable) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> includes;  // file, header
        std::vector<std::vector<std::string>> circles;
    };
    const Case cases[] = {
        // A source file closes the circle its header opened.
        {{{"d/A.h", "d/B.h"}, {"d/B.cpp", "d/A.h"}}, {{"d/A", "d/B"}}},
        {{{"d/A.cpp", "d/B.h"}, {"d/B.cpp", "d/C.h"}, {"d/C.h", "d/A.h"}}, {{"d/A", "d/B", "d/C"}}},
        // A file including its own header, and includes one way only, make none.
        {{{"d/A.cpp", "d/A.h"}, {"d/A.cpp", "d/B.h"}, {"d/B.cpp", "d/C.h"}, {"d/A.h", "d/C.h"}}, {}},
        // Two circles joined one way stay two; a node between them is in neither.
        {{{"a/X.cpp", "a/Y.h"},
          {"a/Y.cpp", "a/X.h"},
          {"a/Y.cpp", "a/Z.h"},
          {"a/Z.cpp", "b/P.h"},
          {"b/P.h", "b/Q.h"},
          {"b/Q.cpp", "b/P.h"}},
         {{"a/X", "a/Y"}, {"b/P", "b/Q"}}},
        // Circles over folders, and one inside a larger one, are one circle.
        {{{"a/X.cpp", "b/Y.h"}, {"b/Y.cpp", "a/X.h"}, {"b/Y.h", "c/Z.h"}, {"c/Z.cpp", "b/Y.h"}},
         {{"a/X", "b/Y", "c/Z"}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        IncludeGraph graph;
        int line = 0;
        for (const auto& [file, header] : cases[i].includes) AddInclude(graph, file, Include{header, ++line});
        EXPECT_EQ(CircleSearch(graph).Circles(), cases[i].circles) << "case " << i;
    }

    // The report walks the shortest way round, naming each include.
    IncludeGraph graph;
    AddInclude(graph, "d/A.cpp", Include{"d/B.h", 4});
    AddInclude(graph, "d/A.cpp", Include{"d/C.h", 5});
    AddInclude(graph, "d/B.h", Include{"d/C.h", 2});
    AddInclude(graph, "d/C.cpp", Include{"d/A.h", 7});
    EXPECT_EQ(DescribeCircle(graph, {"d/A", "d/B", "d/C"}),
              "  d/A.cpp:5 includes d/C.h\n"
              "  d/C.cpp:7 includes d/A.h\n");
}

TEST(IncludeLayers, NoFilesIncludeOneAnotherInACircle) {
    IncludeGraph graph;
    ForEachSourceInclude(
        [&](const std::string& file, const Include& include) { AddInclude(graph, file, include); });
    std::vector<std::string> problems;
    const CircleSearch search(graph);
    for (const auto& circle : search.Circles())
        problems.push_back("These files include one another in a circle:\n" + DescribeCircle(graph, circle));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}
