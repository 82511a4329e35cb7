#pragma once
// Offscreen screenshots of a window at the font sizes users pick, and a check
// that no text is cut at them: captions, the texts of line edits, the columns
// of tables and trees (their cells and headers) and what charts draw (axis
// titles and labels, legends), which the charts shorten with "..." when they
// lack room. A window's screenshot test calls
// ShootAtFontSizes and expects ClippedCaptions to find nothing.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
// Programs without charts (the service program) check the rest.
#if __has_include(<QChartView>)
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#define TESVAL_SHOTS_WITH_CHARTS 1
#endif

namespace widget_shots {

inline std::string Named(const QWidget& widget) {
    return widget.objectName().isEmpty() ? widget.metaObject()->className()
                                         : widget.objectName().toStdString();
}

// The pixels a line edit has for its text, as it lays the text out: its
// contents rectangle less the text margins and the two pixels it keeps each side.
inline int LineEditTextRoom(const QLineEdit& edit) {
    constexpr int kSideMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kSideMargin;
}

// Whether a horizontal header cuts the text of `column`: it clips the text
// at the style's label rectangle, or, when it shortens texts with "...",
// already at that rectangle less its margins, the sort arrow's and an icon's.
inline bool HeaderCutsText(const QHeaderView& header, int column) {
    const QAbstractItemModel* model = header.model();
    const QString text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) return false;
    QFont font = header.font();
    const QVariant ownFont = model->headerData(column, Qt::Horizontal, Qt::FontRole);
    if (ownFont.canConvert<QFont>()) font = ownFont.value<QFont>().resolve(header.font());
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.state |= QStyle::State_Horizontal;
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = text;
    option.fontMetrics = QFontMetrics(font);
    option.rect = QRect(0, 0, header.sectionSize(column), header.height());
    const bool sorted = header.isSortIndicatorShown() && header.sortIndicatorSection() == column;
    if (sorted)
        option.sortIndicator = header.sortIndicatorOrder() == Qt::AscendingOrder
                                   ? QStyleOptionHeader::SortDown
                                   : QStyleOptionHeader::SortUp;
    const QStyle* style = header.style();
    int margin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    if (sorted && (style->styleHint(QStyle::SH_Header_ArrowAlignment, nullptr, &header) & Qt::AlignVCenter))
        margin += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
    if (!model->headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull())
        margin += style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &header) +
                  style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int room = style->subElementRect(QStyle::SE_HeaderLabel, &option, &header).width() -
                     (header.textElideMode() == Qt::ElideNone ? 0 : margin);
    return option.fontMetrics.horizontalAdvance(text) > room;
}

// The columns of a table or tree whose header text, or a cell in sight, is
// cut: the view ends such texts with "...".
inline std::vector<std::string> NarrowColumns(const QAbstractItemView& view, const QHeaderView* header) {
    std::vector<std::string> narrow;
    if (!header || !view.model()) return narrow;
    // Without a horizontal scroll bar, what lies past the list's right edge can never be seen.
    const bool fixedWidth = view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    for (int column = 0; column < view.model()->columnCount(view.rootIndex()); ++column) {
        if (header->isSectionHidden(column)) continue;
        const std::string name = Named(view) + " column " + std::to_string(column);
        const int end = header->sectionViewportPosition(column) + header->sectionSize(column);
        if (fixedWidth && header->isVisible() && end > view.viewport()->width())
            narrow.push_back(name + " ends at " + std::to_string(end) + ", past the list's edge at " +
                             std::to_string(view.viewport()->width()));
        const int need = view.sizeHintForColumn(column);
        const int has = header->sectionSize(column);
        if (has < need)
            narrow.push_back(name + " needs " + std::to_string(need) + ", has " + std::to_string(has));
        if (header->isVisible() && HeaderCutsText(*header, column))
            narrow.push_back(name + " cuts its header \"" +
                             header->model()->headerData(column, Qt::Horizontal).toString().toStdString() +
                             "\"");
    }
    return narrow;
}

inline std::vector<std::string> NarrowColumns(const QAbstractItemView& view) {
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return NarrowColumns(view, table->horizontalHeader());
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return NarrowColumns(view, tree->header());
    return {};
}

#ifdef TESVAL_SHOTS_WITH_CHARTS
// The texts a chart view draws shortened: the charts end a title, label or
// legend entry that lacks room with "...".
inline std::vector<std::string> ElidedChartTexts(const QChartView& view) {
    std::vector<std::string> elided;
    if (!view.scene()) return elided;
    for (const QGraphicsItem* item : view.scene()->items()) {
        if (!item->isVisible()) continue;
        QString text;
        if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            text = simple->text();
        if (text.endsWith("...") || text.contains(QChar(0x2026))) elided.push_back(text.toStdString());
    }
    return elided;
}
#endif

// Labels and buttons whose text needs more room than they were given (a
// wrapped label the height of its lines at its width), line
// edits whose text is wider than the field, table and tree columns too narrow
// for what they show, and texts charts shortened.
inline std::vector<std::string> ClippedCaptions(const QWidget& window) {
    std::vector<std::string> clipped;
    const auto check = [&](const QWidget* w, const QString& text) {
        if (!w->isVisible() || text.isEmpty()) return;
        const QSize need = w->sizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            clipped.push_back((w->objectName().isEmpty() ? text : w->objectName()).toStdString() + " needs " +
                              std::to_string(need.width()) + "x" + std::to_string(need.height()) + ", has " +
                              std::to_string(w->width()) + "x" + std::to_string(w->height()));
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) continue;
        if (!label->wordWrap()) {
            check(label, label->text());
            continue;
        }
        // A wrapped text needs the height of its lines at the width it was given.
        const int need = label->heightForWidth(label->width());
        if (label->isVisible() && !label->text().isEmpty() && label->height() < need)
            clipped.push_back((label->objectName().isEmpty() ? label->text().left(40) : label->objectName())
                                  .toStdString() + " wraps to " + std::to_string(need) + " pixels, has " +
                              std::to_string(label->height()));
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) check(button, button->text());
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit->isVisible() && !edit->displayText().isEmpty() &&
            LineEditTextRoom(*edit) < edit->fontMetrics().horizontalAdvance(edit->displayText()))
            clipped.push_back(Named(*edit) + " cuts \"" + edit->displayText().toStdString() + "\"");
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->isVisible())
            for (std::string& column : NarrowColumns(*view)) clipped.push_back(std::move(column));
#ifdef TESVAL_SHOTS_WITH_CHARTS
    for (const QChartView* view : window.findChildren<QChartView*>())
        if (view->isVisible())
            for (const std::string& text : ElidedChartTexts(*view))
                clipped.push_back(Named(*view) + " shortens \"" + text + "\"");
#endif
    return clipped;
}

struct Shot {
    int pointSize;
    QImage image;
    std::vector<std::string> clipped;
};

// Lays `window` out at each point size (its layouts decide the size, never
// less than `minimum`), saves "<name>-<size>pt.png" into the artifacts folder
// and reports what was cut. `prepare` runs after the font change, before the shot.
inline std::vector<Shot> ShootAtFontSizes(QWidget& window, const std::string& name, QSize minimum = {},
                                          std::vector<int> pointSizes = {9, 12},
                                          const std::function<void()>& prepare = {}) {
    std::vector<Shot> shots;
    const QFont original = QApplication::font();
    QDir().mkpath(TESVAL_TEST_ARTIFACTS_DIR);
    for (int size : pointSizes) {
        QFont font = original;
        font.setPointSize(size);
        QApplication::setFont(font);
        window.setFont(font);
        if (prepare) prepare();
        window.show();
        // Let the font change reach every layout before the size is taken.
        QApplication::processEvents();
        window.adjustSize();
        window.resize(window.size().expandedTo(minimum));
        // A chart lays itself out after the window does, and may then fit its
        // texts anew: let those rounds settle as they do before a user's eyes.
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        Shot shot{size, window.grab().toImage(), ClippedCaptions(window)};
        shot.image.save(QStringLiteral("%1/%2-%3pt.png")
                            .arg(QString::fromUtf8(TESVAL_TEST_ARTIFACTS_DIR), QString::fromStdString(name))
                            .arg(size));
        shots.push_back(std::move(shot));
    }
    QApplication::setFont(original);
    window.setFont(original);
    return shots;
}

}  // namespace widget_shots
