#pragma once
// The status bar's custom-painted panel: the selected group and person and
// whether an ergometer is online, with the model and port found.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QFontMetrics;
class QStatusBar;

struct SelectionPanelState {
    std::string groupText;
    std::string personText;
    bool personSelected = false;
    std::string sex;
    bool online = false;
    std::string deviceText;
};

// Images of the panel, by their index in the status image list.
enum StatusImage { kArrowImage = 0, kGroupImage, kWomanImage, kManImage, kOnlineImage, kOfflineImage };

struct PanelItem {
    int image = -1;  // an image at rect.topLeft(), or
    QString text;    // a text, already cut to fit rect
    QRect rect;
};

// What the panel draws where. `panel` is the panel's rectangle and `bar` the
// status bar's size, both in the status bar's coordinates.
std::vector<PanelItem> LayOutSelectionPanel(const SelectionPanelState& state, const QRect& panel, const QSize& bar,
                                             const QFontMetrics& metrics);

QPixmap StatusImagePixmap(int image);

class SelectionStatusPanel : public QWidget {
public:
    using StateSource = std::function<SelectionPanelState()>;

    SelectionStatusPanel(StateSource state, QStatusBar* bar);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StateSource state_;
    QStatusBar* bar_;
};
