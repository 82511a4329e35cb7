// The floor of the start with a database: a maximised main window holding a
// tree of the file's groups, the groups shown and their persons folded. It
// does the least that shows that tree: two prepared statements read the
// groups' names and the persons' names and groups, the groups are sorted here
// (not by SQLite's sorter), and a group's person items are made only when it
// is expanded, as the program makes them. With --report-first-paint it says
// so on descriptor 3 once its first frame is drawn and ends, as the empty
// window does.
// Usage: tesval_bench_group_tree --report-first-paint <database file>
#include <sqlite3.h>

#include <QApplication>
#include <QMainWindow>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "FirstPaintReport.h"
#include "RawDatabase.h"

namespace {

struct FloorGroup {
    QString name;
    std::vector<std::string> persons;  // "LastName FirstName", made into items when expanded
};

// A prepared statement, finalized with the object.
class Rows {
public:
    Rows(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    }
    ~Rows() { sqlite3_finalize(st_); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    bool Next() { return st_ && sqlite3_step(st_) == SQLITE_ROW; }
    bool Prepared() const { return st_ != nullptr; }
    sqlite3_int64 Id(int column) const { return sqlite3_column_int64(st_, column); }
    const char* Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return text ? text : "";
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// The file's groups with their persons' names; false when a statement could not be prepared.
bool ReadGroups(const char* path, std::vector<FloorGroup>& groups) {
    bench::RawDatabase db(path);
    Rows groupRows(db.Handle(), "SELECT ID, Name FROM Groups");
    Rows personRows(db.Handle(), "SELECT GroupID, LastName, FirstName FROM Persons");
    if (!groupRows.Prepared() || !personRows.Prepared()) return false;
    std::unordered_map<sqlite3_int64, size_t> byId;
    while (groupRows.Next()) {
        byId.emplace(groupRows.Id(0), groups.size());
        groups.push_back({QString::fromUtf8(groupRows.Text(1)), {}});
    }
    while (personRows.Next()) {
        const auto group = byId.find(personRows.Id(0));
        if (group == byId.end()) continue;
        std::string name = personRows.Text(1);
        name += ' ';
        name += personRows.Text(2);
        groups[group->second].persons.push_back(std::move(name));
    }
    std::stable_sort(groups.begin(), groups.end(), [](const FloorGroup& a, const FloorGroup& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return true;
}

constexpr int kGroupIndexRole = Qt::UserRole;

}  // namespace

int main(int argc, char* argv[]) {
    const bool report = argc > 1 && std::strcmp(argv[1], "--report-first-paint") == 0;
    if (argc < 2 + (report ? 1 : 0)) {
        std::fprintf(stderr, "usage: %s [--report-first-paint] <database file>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    std::vector<FloorGroup> groups;
    if (!ReadGroups(argv[report ? 2 : 1], groups)) return 1;
    QMainWindow window;
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    window.setCentralWidget(tree);
    auto* root = new QTreeWidgetItem(QStringList{"Database"});
    QList<QTreeWidgetItem*> groupItems;
    for (size_t g = 0; g < groups.size(); ++g) {
        auto* item = new QTreeWidgetItem(QStringList{groups[g].name});
        item->setData(0, kGroupIndexRole, static_cast<int>(g));
        if (!groups[g].persons.empty()) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        groupItems.push_back(item);
    }
    root->addChildren(groupItems);
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [&groups](QTreeWidgetItem* item) {
        const QVariant index = item->data(0, kGroupIndexRole);
        if (!index.isValid() || item->childCount() > 0) return;
        std::vector<QString> names;
        for (const std::string& person : groups[static_cast<size_t>(index.toInt())].persons)
            names.push_back(QString::fromStdString(person));
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QList<QTreeWidgetItem*> persons;
        for (const QString& name : names) persons.push_back(new QTreeWidgetItem(QStringList{name}));
        item->addChildren(persons);
    });
    bench::FirstPaintReport watch;
    if (report) window.installEventFilter(&watch);
    window.showMaximized();
    return application.exec();
}
