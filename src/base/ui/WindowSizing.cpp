/*
 * Sizes windows and list columns from the current font instead of from fixed pixels.
 * OpenAtNeededSize gives a window a provisional size and leaves an event filter on it, which works
 * out the final size with NeededWindowSize at the first show, when the layout is complete.
 * KeepColumnsWhole attaches a helper that measures the columns again whenever the model or the
 * list's font changes. Both helpers are QObject children of the widget they serve, so they are
 * deleted with it and nobody else has to hold them.
 */
#include "base/ui/WindowSizing.h"

#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

namespace {

// The divisor of the font scale: design sizes are given for this point size.
constexpr double kDesignPointSize = 8;

QSize ScreenRoom(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Without a screen the result is Qt's largest widget size, so bounding by it limits nothing.
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

class FirstShowSizer : public QObject {
public:
    FirstShowSizer(QWidget& window, QSize designSize)
        : QObject(&window), window_(window), designSize_(designSize) {
        // OpenAtNeededSize finds an existing sizer by this name alone and casts it, so no other
        // direct child of the window may carry it.
        setObjectName("FirstShowSizer");
        window.installEventFilter(this);
    }
    void SetDesignSize(QSize size) { designSize_ = size; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            // Removed before the resize so that just the first show counts; a window hidden and
            // shown again keeps the size the user gave it.
            window_.removeEventFilter(this);
            // The order matters: the size grows to what is needed first and is cut to the screen
            // last, so the screen wins where the two conflict.
            window_.resize(window_.size()
                               .expandedTo(NeededWindowSize(window_, designSize_))
                               .boundedTo(ScreenRoom(window_)));
        }
        return false;
    }

private:
    QWidget& window_;
    QSize designSize_;
};

class ColumnFitter : public QObject {
public:
    ColumnFitter(QTreeView& list, int designWidth)
        : QObject(&list), list_(list), header_(list.header()), designWidth_(designWidth) {
        list.installEventFilter(this);
        // The model has to be set on the list before this point, as its signals are connected
        // once, here.
        const QAbstractItemModel* model = list.model();
        const auto fit = [this] { Fit(); };
        connect(model, &QAbstractItemModel::dataChanged, this, fit);
        connect(model, &QAbstractItemModel::headerDataChanged, this, fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, fit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, fit);
        connect(model, &QAbstractItemModel::modelReset, this, fit);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &list_ && event->type() == QEvent::FontChange) Fit();
        return false;
    }

private:
    void Fit() {
        // A list being destroyed loses its header before its own model, which
        // empties itself as it goes: nothing is left to fit then.
        if (!header_) return;
        QHeaderView& header = *header_;
        const QAbstractItemView& view = list_;  // where the column's size hint is public
        // The last section on screen, as a logical index, since the user may have moved columns.
        // The header sets its width itself, so below it is not resized, but its need still counts
        // towards the list's minimum.
        const int stretched = header.stretchLastSection() ? header.logicalIndex(header.count() - 1) : -1;
        int width = 0;
        for (int column = 0; column < header.count(); ++column) {
            if (header.isSectionHidden(column)) continue;
            const int need = std::max(view.sizeHintForColumn(column),
                                      header.isHidden() ? 0 : header.sectionSizeHint(column));
            if (column != stretched) header.resizeSection(column, need);
            width += need;
        }
        // Room for the scroll bar is kept even while all rows show, so that a
        // further row does not take it from the columns.
        const int scrollBar =
            list_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_.verticalScrollBar());
        // With columns needing 60 and 90, a frame of 1 and a scroll bar of 17, the minimum is 150
        // + 2 + 17 = 169; a design width of 200 would win over it.
        list_.setMinimumWidth(std::max(designWidth_, width + 2 * list_.frameWidth() + scrollBar));
    }

    QTreeView& list_;
    QPointer<QHeaderView> header_;
    int designWidth_;
};

}  // namespace

void KeepColumnsWhole(QTreeView& list, int designWidth) { new ColumnFitter(list, designWidth); }

// A font set in pixels reports a point size of -1, so QFontInfo supplies the size then.
QSize NeededWindowSize(const QWidget& window, QSize designSize) {
    // The size asked for, not the one the font engine rounded to.
    const double points =
        window.font().pointSizeF() > 0 ? window.font().pointSizeF() : QFontInfo(window.font()).pointSizeF();
    // Smaller fonts do not shrink the window. At 12 pt the scale is 1.5 and a 400 x 300 design
    // becomes 600 x 450; at 6 pt it stays 400 x 300.
    const double scale = std::max(1.0, points / kDesignPointSize);
    QSize needed = (QSizeF(designSize) * scale).toSize().expandedTo(window.sizeHint());
    return needed.boundedTo(ScreenRoom(window));
}

void OpenAtNeededSize(QWidget& window, QSize designSize) {
    window.resize(designSize.boundedTo(ScreenRoom(window)));
    // Direct children only, so that the sizer of a window nested in this one is not taken for its
    // own.
    if (QObject* sizer = window.findChild<QObject*>("FirstShowSizer", Qt::FindDirectChildrenOnly))
        static_cast<FirstShowSizer*>(sizer)->SetDesignSize(designSize);
    else
        new FirstShowSizer(window, designSize);
}
