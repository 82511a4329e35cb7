/*
 * Presents the contents rows to Qt views as a tree of two levels and four columns. The rows are
 * replaced or sorted as a whole between a model reset's begin and end, and views then read them
 * through index, parent and data. Row is the common way from an index back to its row; painting,
 * ordering and dragging all go through it.
 */
#include "browser/ui/ContentsModel.h"

#include <algorithm>

#include <QMimeData>
#include <climits>

#include "browser/TreeEditing.h"
#include "browser/ui/IXODBTreeView.h"

#include <QColor>
#include <QFont>

#include "browser/ui/BrowserIcons.h"

// A child's internal ID is its folder's row + 1; top-level rows have 0.

void ContentsModel::SetRows(ContentsKind kind, std::vector<ContentsNode> rows) {
    beginResetModel();
    // Kept with the rows because a later Sort needs the kind to order them.
    kind_ = kind;
    rows_ = std::move(rows);
    endResetModel();
}

void ContentsModel::Clear() { SetRows(kind_, {}); }

void ContentsModel::SetHeaders(const std::array<std::string, 4>& headers) {
    for (size_t i = 0; i < headers.size(); ++i) headers_[i] = QString::fromStdString(headers[i]);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 3);
}

void ContentsModel::Sort(const ContentsSort& sort) {
    // A full reset is needed because a child's internal ID contains its folder's row, which
    // sorting changes. Indexes held by views become invalid, and so does the selection.
    beginResetModel();
    SortRows(rows_, kind_, sort);
    endResetModel();
}

// The pointer leads into rows_, so it must not be kept across SetRows, Clear or Sort.
const ContentsRow* ContentsModel::Row(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    if (index.internalId() == 0) return &rows_[index.row()].row;
    // For the test at row 2 under the folder at row 4, the internal ID is 5, which leads to
    // rows_[4].children[2].
    return &rows_[index.internalId() - 1].children[index.row()];
}

QModelIndex ContentsModel::index(int row, int column, const QModelIndex& parent) const {
    // For a test as parent rowCount gives 0, so no index can be made below the second level.
    if (row < 0 || column < 0 || column > 3 || row >= rowCount(parent)) return {};
    return createIndex(row, column, parent.isValid() ? static_cast<quintptr>(parent.row() + 1) : 0);
}

QModelIndex ContentsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    // Parents are given in column 0, the column under which rowCount reports children.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int ContentsModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(rows_.size());
    // Tests have no children, and a folder's other columns report none, as Qt expects of a tree
    // model.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    return static_cast<int>(rows_[parent.row()].children.size());
}

int ContentsModel::columnCount(const QModelIndex&) const { return 4; }

QVariant ContentsModel::data(const QModelIndex& index, int role) const {
    const ContentsRow* row = Row(index);
    if (!row) return {};
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(CellText(*row, index.column()));
        case Qt::DecorationRole: {
            const int icon = IconIndex(*row, index.column());
            return icon < 0 ? QVariant() : QVariant(ContentsRowIcon(icon));
        }
        case Qt::BackgroundRole:
            if (IsHighlighted(*row)) return QColor(kHighlightRgb[0], kHighlightRgb[1], kHighlightRgb[2]);
            return {};
        // Fixed to black, so the text does not follow the palette's text colour on the highlighted
        // background.
        case Qt::ForegroundRole: return QColor(Qt::black);
        case Qt::FontRole:
            if (IsHighlighted(*row)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case kRowKindRole: return row->kind;
        default: return {};
    }
}

QVariant ContentsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return headers_[section];
    return {};
}

Qt::ItemFlags ContentsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ContentsModel::mimeTypes() const { return {IXODBTreeView::kDragMimeType}; }

std::vector<const ContentsRow*> ContentsModel::InListOrder(const QModelIndexList& indexes) const {
    // Folders and their tests in display order: a test sorts right after its folder.
    const auto order = [](const QModelIndex& i) {
        // The folder at row 3 gets (3, -1), its first test (3, 0) and the next folder (4, -1),
        // which puts the tests between the two folders.
        return i.parent().isValid() ? std::pair{i.parent().row(), i.row()} : std::pair{i.row(), -1};
    };
    std::vector<std::pair<std::pair<int, int>, const ContentsRow*>> found;
    // Works per index, so a row passed with several columns appears once for each of them.
    for (const QModelIndex& index : indexes)
        if (const ContentsRow* row = Row(index)) found.emplace_back(order(index), row);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const ContentsRow*> rows;
    for (const auto& entry : found) rows.push_back(entry.second);
    return rows;
}

const ContentsRow* ContentsModel::FirstInListOrder(const QModelIndexList& indexes) const {
    const std::vector<const ContentsRow*> rows = InListOrder(indexes);
    return rows.empty() ? nullptr : rows.front();
}

QMimeData* ContentsModel::mimeData(const QModelIndexList& indexes) const {
    const ContentsRow* first = FirstInListOrder(indexes);
    // Without a valid index there is no data, and a Qt view then starts no drag.
    return first ? IXODBTreeView::DragData(DraggedRowOf(*first)) : nullptr;
}
