#pragma once
// The drawn part of the R40E window's status bar: a symbol for the USB link
// (no device, device ready, anything else) and the link's status text, cut
// with an ellipsis where it would run past its room.
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>

class UsbStatusPanel : public QWidget {
public:
    enum Symbol { NoDevice = 0, DeviceReady = 1, Other = 2 };

    explicit UsbStatusPanel(QWidget* parent);

    void Show(Symbol symbol, const QString& text);
    Symbol ShownSymbol() const { return symbol_; }
    QString ShownText() const { return text_; }
    // The room the text has: 160 px at the designed 8-pt font, as much more as a larger font needs.
    int TextRoom() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol symbol_ = NoDevice;
    QString text_;
    std::array<QPixmap, 3> symbols_;
};
