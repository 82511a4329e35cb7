// The floor of the start with a database: a maximised main window holding a
// tree of the file's groups with their persons under them, the groups shown
// and the persons folded, all read by one prepared statement. With
// --report-first-paint it says so on descriptor 3 once its first frame is
// drawn and ends, as the empty window does.
// Usage: tesval_bench_group_tree --report-first-paint <database file>
#include <sqlite3.h>

#include <QApplication>
#include <QMainWindow>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>

#include "FirstPaintReport.h"
#include "RawDatabase.h"

namespace {

QString Column(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return QString::fromUtf8(text ? text : "");
}

// The groups under one root node, each with its persons, sorted by name as a browser shows them.
QTreeWidgetItem* ReadTree(const char* path) {
    bench::RawDatabase db(path);
    sqlite3_stmt* rows = nullptr;
    const char* sql =
        "SELECT g.ID, g.Name, p.ID, p.LastName, p.FirstName FROM Groups g LEFT JOIN Persons p ON p.GroupID = "
        "g.ID "
        "ORDER BY g.Name COLLATE NOCASE, g.ID, p.LastName COLLATE NOCASE, p.FirstName COLLATE NOCASE";
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &rows, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db.Handle()));
        return nullptr;
    }
    auto* root = new QTreeWidgetItem(QStringList{"Database"});
    QTreeWidgetItem* group = nullptr;
    sqlite3_int64 groupId = -1;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        if (!group || sqlite3_column_int64(rows, 0) != groupId) {
            groupId = sqlite3_column_int64(rows, 0);
            group = new QTreeWidgetItem(root, QStringList{Column(rows, 1)});
        }
        if (sqlite3_column_type(rows, 2) != SQLITE_NULL)
            new QTreeWidgetItem(group, QStringList{Column(rows, 3) + " " + Column(rows, 4)});
    }
    sqlite3_finalize(rows);
    return root;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool report = argc > 1 && std::strcmp(argv[1], "--report-first-paint") == 0;
    if (argc < 2 + (report ? 1 : 0)) {
        std::fprintf(stderr, "usage: %s [--report-first-paint] <database file>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    QMainWindow window;
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    window.setCentralWidget(tree);
    QTreeWidgetItem* root = ReadTree(argv[report ? 2 : 1]);
    if (!root) return 1;
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    bench::FirstPaintReport watch;
    if (report) window.installEventFilter(&watch);
    window.showMaximized();
    return application.exec();
}
