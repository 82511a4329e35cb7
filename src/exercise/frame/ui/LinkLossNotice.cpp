/*
 * A label that appears while a link is lost and reports each change once. Update compares the
 * state with lost_ and acts only on a difference, so it can be called again and again with the
 * current state.
 */
#include "exercise/frame/ui/LinkLossNotice.h"

#include "base/ui/ReadableColours.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/LiveHeartRate.h"

TLinkLossNotice::TLinkLossNotice(QWidget* parent, std::string text) : QLabel(parent), text_(std::move(text)) {
    setObjectName("LinkLossNotice");
    setWordWrap(true);
    SetReadableTextColour(*this, QColor(200, 0, 0));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    hide();
}

std::string TLinkLossNotice::Update(bool lost, std::initializer_list<QLabel*> readings, QLabel* heartRate) {
    if (lost == lost_) return {};
    lost_ = lost;
    if (lost) {
        // Nothing restores these when the link is back; the dashes stay until the window writes
        // new readings.
        for (QLabel* label : readings) label->setText("-");
        if (heartRate) live_heart_rate::ShowNone(*heartRate);
    }
    const std::string line = lost ? TextCtrl::Instance().GetText("Test", "_ConnectionLost")
                                  : TextCtrl::Instance().GetText("Test", "_ConnectionBack");
    setText(QString::fromStdString(text_.empty() ? TextCtrl::Instance().GetText("Test", "_ConnectionLost")
                                                 : text_));
    setVisible(lost);
    return line;
}

void TLinkLossNotice::Reset() {
    // Cleared so that a loss in the new run counts as a change again.
    lost_ = false;
    hide();
}
