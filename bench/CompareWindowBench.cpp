// The WHO comparison window of the file's largest group (a clinic's 1,000
// persons, a large file's 2,000), from its construction to the first paint of
// its chart, offscreen: the members' tests loaded and calculated, sorted by
// date, the grid filled, the statistics shown and the chart drawn. The floor
// gives the user the same window the plainest way, without the program's
// code: each member's WHO columns by one prepared SELECT, the uptake by the
// three-level formula written out here, the two norm files read once, the
// rows sorted by date and classified, a plain table model over them, a bare
// chart of one scatter series per class (coloured, at most one point per
// pixel of the window) with the average line and Qt's default axes, the
// statistics in their edits, shown and painted the same way. The members'
// names, sex and birth day are read before the floor's clock, as the program
// holds its persons before the window opens. Window and floor in turns, after
// one of each unmeasured; beside them the program's date sort on the loaded
// rows, as a share of the window's time. Fails when the floor's rows, classes
// or average differ from the program's, and when the file changed.
// Before the window comes the press that opens it: the group's Compare menu,
// from the press to its items built, on a data manager opened just before
// (nothing counted or read yet), for the same group and for a group of 5,000
// persons in a file the benchmark fills in a temporary folder; beside it the
// same press after the group's selection, as the user presses it. Its floor
// gives the same counts the plainest way: one SELECT COUNT(*) per comparable
// kind over the group's persons, on a connection opened just before. Fails
// when the menu offers another kind or count than the floor's.
// Usage: tesval_bench_compare_window --database file [--runs n]
#include <sqlite3.h>
#include <unistd.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "FirstPaint.h"
#include "ProgramHome.h"
#include "RawDatabase.h"
#include "TwoGroupFile.h"
#include "UnrecordedGroupCompare.h"
#include "base/Paths.h"
#include "base/UserPrompts.h"
#include "base/ui/WindowContext.h"
#include "browser/AnalysisDispatch.h"
#include "browser/ContentsViews.h"
#include "compare/ComparisonLoader.h"
#include "compare/ui/CompareChart.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/IxoGroup.h"
#include "data/TestKindRecords.h"

namespace {

// ---- the floor ----

struct Member {
    long long id = 0;
    QString name;
    bool male = false;
    double birth = 0;
};

struct FloorRow {
    double created = 0;
    double absolute = 0;  // l/min
    double relative = 0;  // ml/kg/min
    int member = 0;
    int fitnessClass = 0;
};

struct FloorComparison {
    std::vector<Member> members;
    std::vector<FloorRow> rows;
    double average = 0;
    size_t best = 0, worst = 0;
    double earliest = 0, latest = 0;
    std::array<int, 9> classCounts{};
};

class Query {
public:
    Query(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Query() { sqlite3_finalize(st_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    sqlite3_stmt* operator*() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
};

std::vector<Member> MembersOf(sqlite3* db, long long groupId) {
    Query q(db, "SELECT ID, FirstName, LastName, Sex, DateOfBirth FROM Persons WHERE GroupID = ?");
    sqlite3_bind_int64(*q, 1, groupId);
    std::vector<Member> members;
    const auto text = [&q](int column) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(*q, column));
        return QString::fromUtf8(bytes ? bytes : "");
    };
    while (sqlite3_step(*q) == SQLITE_ROW)
        members.push_back({sqlite3_column_int64(*q, 0), text(1) + ' ' + text(2), text(3) == "M",
                           sqlite3_column_double(*q, 4)});
    return members;
}

struct CivilDate {
    int year, month, day;
};

// Days since 30 December 1899 as a calendar date (proleptic Gregorian).
CivilDate FloorCivilDate(double days) {
    long long z = static_cast<long long>(std::floor(days)) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(era * 400 + yoe + (month <= 2 ? 1 : 0)), month, day};
}

int FloorAge(double birth, double at) {
    const CivilDate b = FloorCivilDate(birth), a = FloorCivilDate(at);
    const bool beforeBirthday = a.month < b.month || (a.month == b.month && a.day < b.day);
    return a.year - b.year - (beforeBirthday ? 1 : 0);
}

QString FloorDateText(double days) {
    const CivilDate d = FloorCivilDate(days);
    const long long seconds = std::llround((days - std::floor(days)) * 86400);
    return QString::asprintf("%d.%d.%d  %lld:%02lld:%02lld", d.day, d.month, d.year, seconds / 3600, seconds / 60 % 60,
                             seconds % 60);
}

// The three-level WHO test: the workload at the maximal heart rate on the line
// from the mean of levels 1 and 2 to level 3, and the uptake it predicts.
std::optional<double> WhoUptake(sqlite3_stmt* t) {
    const double weight = sqlite3_column_double(t, 1);
    const int maxRate = sqlite3_column_int(t, 2);
    const int p1 = sqlite3_column_int(t, 3), p2 = sqlite3_column_int(t, 4), p3 = sqlite3_column_int(t, 5);
    const int r1 = sqlite3_column_int(t, 6), r2 = sqlite3_column_int(t, 7), r3 = sqlite3_column_int(t, 8);
    if (r1 <= 0 || r2 <= 0 || r3 <= 0) return std::nullopt;
    const int powerStep = p3 - (p1 + p2) / 2;
    const int rateStep = r3 - (r1 + r2) / 2;
    const bool rising = rateStep > 0 ? powerStep >= 0 : rateStep < 0 && powerStep < 0;
    if (!rising || powerStep == 0) return std::nullopt;
    const float beyond = static_cast<float>(maxRate - r3) * static_cast<float>(powerStep) / static_cast<float>(rateStep);
    if (beyond == 0 || weight == 0) return std::nullopt;
    const float uptake = static_cast<float>(((p3 + beyond) * 12.48 + 217) / static_cast<float>(weight));
    if (!(uptake > 0) || !std::isfinite(uptake)) return std::nullopt;
    return uptake;
}

using Limits = std::array<std::array<int, 6>, 16>;  // [age band][limit]

// A norm file: six limits for each of the 16 age bands, limit by limit.
Limits ReadLimits(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Limits limits{};
    for (int limit = 0; limit < 6; ++limit)
        for (auto& band : limits) in >> band[static_cast<size_t>(limit)];
    return limits;
}

int FitnessClass(const Limits& limits, int age, double value) {
    static constexpr int kBandStarts[16] = {12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75};
    if (age < 12 || value == 0) return 0;
    int band = 15;
    while (std::min(age, 79) < kBandStarts[band]) --band;
    const auto& row = limits[static_cast<size_t>(band)];
    if (value < row[0]) return 1;
    for (int k = 1; k < 6; ++k)
        if (value <= row[static_cast<size_t>(k)]) return k + 1;
    return 7;
}

// The rows, sorted and classified, and their statistics.
void FillFloorRows(sqlite3* db, const std::string& normFolder, FloorComparison& c) {
    Query tests(db,
                "SELECT Created, PersonWeight, MaxHeartRate, Power1, Power2, Power3, Rate1, Rate2, Rate3 "
                "FROM TesvalR60WHOTests WHERE PersonID = ?");
    c.rows.clear();
    for (size_t m = 0; m < c.members.size(); ++m) {
        sqlite3_bind_int64(*tests, 1, c.members[m].id);
        while (sqlite3_step(*tests) == SQLITE_ROW) {
            const std::optional<double> uptake = WhoUptake(*tests);
            if (!uptake) continue;
            const double weight = sqlite3_column_double(*tests, 1);
            c.rows.push_back({sqlite3_column_double(*tests, 0), *uptake * weight * 0.001, *uptake, static_cast<int>(m), 0});
        }
        sqlite3_reset(*tests);
    }
    if (c.rows.empty()) throw std::runtime_error("the floor found no test");
    std::stable_sort(c.rows.begin(), c.rows.end(),
                     [](const FloorRow& a, const FloorRow& b) { return a.created < b.created; });
    const Limits men = ReadLimits(normFolder + "Male_class.num");
    const Limits women = ReadLimits(normFolder + "Female_class.num");
    c.classCounts = {};
    c.best = c.worst = 0;
    double sum = 0;
    for (size_t i = 0; i < c.rows.size(); ++i) {
        FloorRow& r = c.rows[i];
        const Member& member = c.members[static_cast<size_t>(r.member)];
        r.fitnessClass = FitnessClass(member.male ? men : women, FloorAge(member.birth, r.created), r.relative);
        ++c.classCounts[static_cast<size_t>(r.fitnessClass)];
        sum += r.relative;
        if (r.relative > c.rows[c.best].relative) c.best = i;
        if (r.relative < c.rows[c.worst].relative) c.worst = i;
    }
    c.average = sum / static_cast<double>(c.rows.size());
    c.earliest = c.rows.front().created;
    c.latest = c.rows.back().created;
}

class FloorGrid : public QAbstractTableModel {
public:
    FloorGrid(const FloorComparison& c, QObject* parent) : QAbstractTableModel(parent), c_(c) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(c_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const FloorRow& r = c_.rows[static_cast<size_t>(index.row())];
        switch (index.column()) {
            case 0: return index.row() + 1;
            case 1: return c_.members[static_cast<size_t>(r.member)].name;
            case 2: return FloorDateText(r.created);
            case 3: return QString::number(r.absolute, 'f', 2);
            default: return QString::number(r.relative, 'f', 2);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kHeaders[5] = {"No.", "Name", "Date", "VO2max [l/min]", "VO2max [ml/kg/min]"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return kHeaders[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const FloorComparison& c_;
};

// The chart's points of one class, at most one to each pixel of a 1000 x 700
// plot (the window's size, larger than its plot): the points come by rising x.
QList<QPointF> PixelPoints(const FloorComparison& c, int fitnessClass, double top) {
    QList<QPointF> points;
    const double columnWidth = static_cast<double>(c.rows.size()) / 1000;
    long long column = -1;
    std::vector<int> rowsTaken;
    for (size_t i = 0; i < c.rows.size(); ++i) {
        if (c.rows[i].fitnessClass != fitnessClass) continue;
        const double y = c.rows[i].relative;
        const long long x = static_cast<long long>(static_cast<double>(i) / columnWidth);
        const int row = static_cast<int>(y / top * 700);
        if (x != column) {
            column = x;
            rowsTaken.clear();
        }
        if (std::find(rowsTaken.begin(), rowsTaken.end(), row) != rowsTaken.end()) continue;
        rowsTaken.push_back(row);
        points.append(QPointF(static_cast<double>(i + 1), y));
    }
    return points;
}

std::unique_ptr<QWidget> FloorWindow(const FloorComparison& c, QChartView*& view) {
    static const QColor kClassColours[9] = {Qt::darkMagenta, Qt::gray,     Qt::darkYellow, Qt::darkGreen, Qt::darkCyan,
                                            Qt::blue,        Qt::darkBlue, Qt::black,      Qt::white};
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* pages = new QTabWidget;
    layout->addWidget(pages, 3);

    auto* statistics = new QWidget;
    auto* form = new QFormLayout(statistics);
    const auto edit = [form](const char* caption, const QString& text) {
        auto* e = new QLineEdit(text);
        e->setReadOnly(true);
        form->addRow(caption, e);
    };
    const FloorRow& best = c.rows[c.best];
    const FloorRow& worst = c.rows[c.worst];
    edit("Test type:", "WHO");
    edit("Tests:", QString::number(c.rows.size()));
    edit("From:", FloorDateText(c.earliest));
    edit("To:", FloorDateText(c.latest));
    edit("Average:", QString::number(c.average, 'f', 2));
    edit("Best:", QString::number(best.relative, 'f', 2));
    edit("Best date:", FloorDateText(best.created));
    edit("Best number:", QString::number(c.best + 1));
    edit("Worst:", QString::number(worst.relative, 'f', 2));
    edit("Worst date:", FloorDateText(worst.created));
    edit("Worst number:", QString::number(c.worst + 1));
    pages->addTab(statistics, "Statistics");

    auto* chart = new QChart;
    chart->legend()->hide();
    view = new QChartView(chart);
    double top = 0;
    for (const FloorRow& r : c.rows) top = std::max(top, r.relative);
    for (int k = 0; k < 9; ++k) {
        if (c.classCounts[static_cast<size_t>(k)] == 0) continue;
        auto* series = new QScatterSeries;
        series->setMarkerSize(9);
        series->setColor(kClassColours[k]);
        series->replace(PixelPoints(c, k, top));
        chart->addSeries(series);
    }
    auto* average = new QLineSeries;
    average->append(0.5, c.average);
    average->append(static_cast<double>(c.rows.size()) + 0.5, c.average);
    average->setColor(Qt::green);
    chart->addSeries(average);
    chart->createDefaultAxes();
    pages->addTab(view, "Comparison");
    pages->setCurrentWidget(view);

    auto* grid = new QTableView;
    grid->verticalHeader()->hide();  // the first column numbers the rows
    grid->setModel(new FloorGrid(c, grid));
    layout->addWidget(grid, 1);
    return window;
}

double FloorSeconds(sqlite3* db, const std::string& normFolder, FloorComparison& c, double& rowsSeconds) {
    std::unique_ptr<QWidget> window;
    const double seconds = bench::TimeSeconds([&] {
        rowsSeconds = bench::TimeSeconds([&] { FillFloorRows(db, normFolder, c); });
        QChartView* view = nullptr;
        window = FloorWindow(c, view);
        bench::ShowUntilPainted(*window, *view->viewport());
    });
    window.reset();
    QApplication::processEvents();
    return seconds;
}

// ---- the program ----

struct ProgramFigures {
    double window = 0;
    int rows = 0;
    std::array<int, 9> classCounts{};
    double average = 0;
};

ProgramFigures ProgramSeconds(WindowContext& context, CIxoBDataManager& data, int groupId) {
    ProgramFigures figures;
    QPointer<TWithinGroupCompareForm> form;
    figures.window = bench::TimeSeconds([&] {
        form = new bench::UnrecordedGroupCompareForm(context, groupId, CompareTestType::WHO, data);
        if (!form->Open()) throw std::runtime_error("the comparison window did not open");
        auto* view = form->Chart()->findChild<QChartView*>();
        if (!view) throw std::runtime_error("the comparison window has no chart view");
        bench::ShowUntilPainted(*form, *view->viewport());
    });
    const ComparisonModel& model = form->Model();
    figures.rows = model.RowCount();
    double sum = 0;
    for (int i = 0; i < model.RowCount(); ++i) {
        ++figures.classCounts[static_cast<size_t>(model.ChartClass(i))];
        sum += model.RelativeResults[static_cast<size_t>(i)];
    }
    figures.average = figures.rows ? sum / figures.rows : 0;
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!form.isNull()) throw std::runtime_error("the comparison window was not deleted");
    return figures;
}

void CheckSameComparison(const ProgramFigures& program, const FloorComparison& floor) {
    if (program.rows != static_cast<int>(floor.rows.size()))
        throw std::runtime_error("the floor has " + std::to_string(floor.rows.size()) + " rows, the program " +
                                 std::to_string(program.rows));
    if (program.classCounts != floor.classCounts) throw std::runtime_error("the floor's classes differ");
    if (std::abs(program.average - floor.average) > 1e-4 * std::abs(program.average))
        throw std::runtime_error("the floor's average differs");
}

// ---- the group's Compare menu ----

// The comparable kinds' tables in the group menu's order (tags 0 to 4).
constexpr std::array<const char*, 5> kMenuTables{"TesvalR60AstrandTests", "TesvalR60WHOTests",
                                                 "TesvalR60YMCATests", "TesvalR60PWCTests",
                                                 "TesvalR60RampTests"};
using MenuCounts = std::array<int, kMenuTables.size()>;

// The press on a data manager opened just before; with `selected`, after the
// group's contents were shown, as the browser shows them before the press.
double MenuSeconds(const std::string& path, int groupId, bool selected, CompareMenu& menu) {
    StderrPrompts prompts;
    auto data = bench::OpenManager(path, prompts);
    CIxoGroup* group = data->FindGroupById(groupId);
    if (!group) throw std::runtime_error("the group is not loaded");
    if (selected) GroupView(*data, *group);
    return bench::TimeSeconds([&] { menu = GroupCompareMenu(*data, *group); });
}

double FloorMenuSeconds(const std::string& path, int groupId, MenuCounts& counts) {
    bench::RawDatabase raw(path);
    return bench::TimeSeconds([&] {
        for (size_t k = 0; k < kMenuTables.size(); ++k) {
            const std::string sql = std::string("SELECT COUNT(*) FROM ") + kMenuTables[k] +
                                    " WHERE PersonID IN (SELECT ID FROM Persons WHERE GroupID = ?)";
            Query count(raw.Handle(), sql.c_str());
            sqlite3_bind_int(*count, 1, groupId);
            if (sqlite3_step(*count) != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(raw.Handle()));
            counts[k] = sqlite3_column_int(*count, 0);
        }
    });
}

// The menu offers exactly the kinds the floor counted tests of, each with its count.
void CheckSameMenu(const CompareMenu& menu, const MenuCounts& counts) {
    std::vector<std::pair<int, int>> offered;  // tag, count
    for (size_t k = 0; k < counts.size(); ++k)
        if (counts[k] > 0) offered.emplace_back(static_cast<int>(k), counts[k]);
    if (offered.empty()) {
        if (menu.size() != 1 || menu.front().tag)
            throw std::runtime_error("the menu offers a kind without tests");
        return;
    }
    if (menu.size() != offered.size() + 2)
        throw std::runtime_error("the menu offers other kinds than the floor's");
    for (size_t i = 0; i < offered.size(); ++i) {
        const CompareMenuItem& item = menu[i + 2];
        const std::string tail = " - " + std::to_string(offered[i].second);
        if (item.tag != offered[i].first || item.caption.size() < tail.size() ||
            item.caption.compare(item.caption.size() - tail.size(), tail.size(), tail) != 0)
            throw std::runtime_error("the menu's item \"" + item.caption +
                                     "\" differs from the floor's count " +
                                     std::to_string(offered[i].second));
    }
}

int MenuTests(const MenuCounts& counts) {
    int n = 0;
    for (int c : counts) n += c;
    return n;
}

struct MenuGroup {
    int id = 0;
    std::string name;
    size_t persons = 0;
};

// The first press and the press after the selection, in turns with the floor,
// after one of each unmeasured.
void PrintMenuFigures(const std::string& path, const MenuGroup& group, int runs) {
    std::vector<double> first, selected, floor;
    MenuCounts counts{};
    for (int run = -1; run < runs; ++run) {
        CompareMenu menu;
        const double cold = MenuSeconds(path, group.id, false, menu);
        const double floorSeconds = FloorMenuSeconds(path, group.id, counts);
        CheckSameMenu(menu, counts);
        const double warm = MenuSeconds(path, group.id, true, menu);
        CheckSameMenu(menu, counts);
        if (run < 0) continue;
        first.push_back(cold);
        selected.push_back(warm);
        floor.push_back(floorSeconds);
    }
    std::printf("the Compare menu of the group \"%s\" (%zu persons, %d comparable tests), median of %d\n",
                group.name.c_str(), group.persons, MenuTests(counts), runs);
    bench::PrintHeader();
    bench::Print("Compare menu, first press after the open", bench::Median(first) * 1e3,
                 bench::Median(floor) * 1e3, "ms");
    bench::PrintLimit("  the same, against the target", bench::Median(first) * 1e3, 200, "ms");
    bench::PrintValue("  the press after the group's selection", bench::Median(selected) * 1e3, "ms");
}

constexpr int kMenuGroupPersons = 5000;

// A group of 5,000 persons holding WHO, Astrand, PWC and incremental tests
// but no YMCA test, beside a group of 1,000 whose YMCA and WHO tests the menu
// must not count.
void FillMenuGroups(CIxoBDataManager& data, CIxoPerson* person, int p, bool inGroup, int& test) {
    if (inGroup) {
        bench::AddTests(data, &CIxoBDataManager::AddWHOTest, person, 6, test);
        bench::AddTests(data, &CIxoBDataManager::AddAstrandTest, person, 2, test);
        bench::AddTests(data, &CIxoBDataManager::AddPWCTest, person, 1, test);
        bench::AddTests(data, &CIxoBDataManager::AddRampTest, person, p % 2, test);
        bench::AddTests(data, &CIxoBDataManager::AddCustomTest, person, p % 3 == 0 ? 1 : 0, test);
    } else {
        bench::AddTests(data, &CIxoBDataManager::AddWHOTest, person, 5, test);
        bench::AddTests(data, &CIxoBDataManager::AddYMCATest, person, 1, test);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string database;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--database") database = argv[i + 1];
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (database.empty() || runs <= 0) {
        std::fprintf(stderr, "usage: %s --database file [--runs n]\n", argv[0]);
        return 2;
    }
    if (!std::filesystem::is_regular_file(database)) {
        std::fprintf(stderr, "cannot open %s\n", database.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string programFolder = Paths::ProgramFolder();
    if (!TextCtrl::Instance().Load(programFolder + "Languages/English.xml")) {
        std::fprintf(stderr, "cannot read the language file in %s\n", programFolder.c_str());
        return 1;
    }
    const bench::FileState before = bench::FileState::Of(database);
    try {
        StderrPrompts prompts;
        auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
        if (!db->Open(database)) throw std::runtime_error("cannot open " + database);
        CIxoBDataManager data(std::move(db));
        CIxoGroup* group = nullptr;
        for (CIxoGroup* g = data.FirstGroup(); g; g = data.NextGroup())
            if (!g->IsRecycleBin() && (!group || g->Members.size() > group->Members.size())) group = g;
        if (!group) throw std::runtime_error("the file has no group");

        bench::RawDatabase raw(database);
        // The norm files the program reads, found by the floor beside the benchmark itself.
        const std::string normFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        FloorComparison floorRows;
        floorRows.members = MembersOf(raw.Handle(), group->ID);

        ComparisonModel loaded(CompareTestType::WHO);
        LoadGroupComparison(loaded, data, *group);

        WindowContext context;
        std::vector<double> program, floor, sort, programRows, floorRowsSeconds;
        ProgramFigures figures;
        // One of each first, so neither figure pays for loading fonts and plugins.
        for (int run = -1; run < runs; ++run) {
            figures = ProgramSeconds(context, data, group->ID);
            double rowsSeconds = 0;
            const double floorSeconds = FloorSeconds(raw.Handle(), normFolder, floorRows, rowsSeconds);
            CheckSameComparison(figures, floorRows);
            ComparisonModel rows(CompareTestType::WHO);
            const double load = bench::TimeSeconds([&] { LoadGroupComparison(rows, data, *group); });
            ComparisonModel unsorted = loaded;
            const double sorting = bench::TimeSeconds([&] { unsorted.SortByDate(); });
            if (run < 0) continue;
            program.push_back(figures.window);
            floor.push_back(floorSeconds);
            programRows.push_back(load);
            floorRowsSeconds.push_back(rowsSeconds);
            sort.push_back(sorting);
        }
        const double window = bench::Median(program);
        std::printf("WHO comparison window of the group \"%s\" (%zu persons, %d tests) to its chart's first paint, "
                    "offscreen at 1000 x 700, in turns with the floor, median of %d\n",
                    group->Name.c_str(), group->Members.size(), figures.rows, runs);
        bench::PrintHeader();
        bench::Print("comparison window to first paint", window * 1e3, bench::Median(floor) * 1e3, "ms");
        bench::Print("  of it the rows (load vs the floor's reads)", bench::Median(programRows) * 1e3,
                     bench::Median(floorRowsSeconds) * 1e3, "ms");
        bench::PrintValue("  SortByDate on the loaded rows", bench::Median(sort) * 1e3, "ms");
        bench::PrintLimit("  the sort, % of the window's time", 100 * bench::Median(sort) / window, 5, "%");

        std::printf("\n");
        PrintMenuFigures(database, {group->ID, group->Name, group->Members.size()}, runs);
        std::printf("\n");
        const bench::TwoGroupFile menuFile("menu", "Menu group", kMenuGroupPersons, FillMenuGroups);
        const MenuGroup menuGroup{menuFile.GroupId(), menuFile.GroupName(), static_cast<size_t>(menuFile.Persons())};
        PrintMenuFigures(menuFile.Path(), menuGroup, runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    // Told after the figures: another program may have written the file meanwhile.
    if (!(bench::FileState::Of(database) == before)) {
        std::fprintf(stderr, "the database file changed while the comparisons ran\n");
        return 1;
    }
    return 0;
}
