#include "app/ui/SelectionStatusPanel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStatusBar>
#include <algorithm>

#include "config/TextCtrl.h"

namespace {

constexpr int kImageSize = 16;
constexpr int kGroupTextWidth = 160;

const char* const kImageFiles[] = {":/icons/status_arrow.png",  ":/icons/status_group.png",
                                   ":/icons/status_woman.png",  ":/icons/status_man.png",
                                   ":/icons/status_online.png", ":/icons/status_offline.png"};

QString GroupCaption(const std::string& groupText) {
    if (groupText == "[RecycleBin]")
        return QString::fromStdString(TextCtrl::Instance().GetText("MainBrowserForm", "_RecycleBin"));
    return QString::fromStdString(groupText);
}

}  // namespace

std::vector<PanelItem> LayOutSelectionPanel(const SelectionPanelState& state, const QRect& panel, const QSize& bar,
                                             const QFontMetrics& metrics) {
    std::vector<PanelItem> items;
    const int panelRight = panel.x() + panel.width();
    const int bottom = panel.y() + panel.height();
    const int top = panel.y() + 1;
    int left = panel.x() + 1;
    const int imageY = bar.height() / 2 - 8;

    auto image = [&](int index, int x) { items.push_back({index, {}, QRect(x, imageY, kImageSize, kImageSize)}); };
    // A text as one line from `from`, at most `limit` wide, cut with an ellipsis; returns its right edge.
    auto text = [&](const QString& s, int from, int limit) {
        const int advance = metrics.horizontalAdvance(s);
        const int right = std::min(from + limit, from + advance);
        const QString shown = advance <= right - from ? s : metrics.elidedText(s, Qt::ElideRight, right - from);
        items.push_back({-1, shown, QRect(from, top, right - from, bottom - top)});
        return right;
    };

    image(kGroupImage, left + 2);
    left += 18;
    const int groupRight = text(GroupCaption(state.groupText), left, kGroupTextWidth);
    const bool man = state.personSelected && state.sex != "F";
    image(man ? kManImage : kWomanImage, groupRight);

    left = groupRight + 16;
    if (panelRight < left) return items;
    text(QString::fromStdString(state.personText), left, panelRight - left);

    const QString onlineText = state.online ? "Online" : "Offline";
    const int onlineLeft = bar.width() - 200;
    int right = text(onlineText, onlineLeft, metrics.horizontalAdvance(onlineText));
    image(state.online ? kOnlineImage : kOfflineImage, right + 2);
    right += 20;
    if (state.online) {
        const QString device = QString::fromStdString(state.deviceText);
        text(device, right, metrics.horizontalAdvance(device));
    }
    return items;
}

QPixmap StatusImagePixmap(int image) { return QPixmap(kImageFiles[image]); }

SelectionStatusPanel::SelectionStatusPanel(StateSource state, QStatusBar* bar)
    : QWidget(bar), state_(std::move(state)), bar_(bar) {
    setObjectName("SelectionStatusPanel");
    setMinimumWidth(500);
}

void SelectionStatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Laid out in the status bar's coordinates, as the bar's width places the online part.
    painter.translate(-pos());
    const QRect panel = geometry();
    painter.fillRect(panel, palette().color(QPalette::Button));
    painter.setPen(Qt::black);
    for (const PanelItem& item : LayOutSelectionPanel(state_(), panel, bar_->size(), fontMetrics())) {
        if (item.image >= 0)
            painter.drawPixmap(item.rect.topLeft(), StatusImagePixmap(item.image));
        else
            painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
    }
}
