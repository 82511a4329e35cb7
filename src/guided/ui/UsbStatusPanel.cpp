/*
 * Keeps the last symbol and text it was given and draws both in the paint event; the size hint and
 * the painting share one calculation of the text's room.
 */
#include "guided/ui/UsbStatusPanel.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kSymbolLeft = 3;
constexpr int kTextLeft = 19;
constexpr int kDesignTextRoom = 160;
// 160 px held about 32 average characters of the designed font.
constexpr int kDesignCharacters = 32;

}  // namespace

UsbStatusPanel::UsbStatusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("UsbStatusPanel");
    // Symbol's values index this array, so its order must follow the enum.
    symbols_ = {QPixmap(":/icons/usb_absent.png"), QPixmap(":/icons/usb_ready.png"),
                QPixmap(":/icons/usb_active.png")};
}

void UsbStatusPanel::Show(Symbol symbol, const QString& text) {
    symbol_ = symbol;
    text_ = text;
    update();
}

int UsbStatusPanel::TextRoom() const {
    // An average character width of 7 px gives 7 * 32 = 224 px; at 5 px or less the 160 px floor
    // holds.
    return std::max(kDesignTextRoom, fontMetrics().averageCharWidth() * kDesignCharacters);
}

QSize UsbStatusPanel::sizeHint() const {
    return {kTextLeft + TextRoom() + 4, std::max(18, fontMetrics().height() + 4)};
}

void UsbStatusPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The button face with black text, whatever the desktop's theme.
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QPixmap& symbol = symbols_[static_cast<size_t>(symbol_)];
    p.drawPixmap(kSymbolLeft, (height() - symbol.height()) / 2, symbol);
    p.setPen(Qt::black);
    // In a panel narrower than its hint, the text is elided to the width left after the 19 px
    // offset.
    const QRect room(kTextLeft, 0, std::min(TextRoom(), width() - kTextLeft), height());
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text_, Qt::ElideRight, room.width()));
}
