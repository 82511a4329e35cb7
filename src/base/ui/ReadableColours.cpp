#include "base/ui/ReadableColours.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

double LinearChannel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * LinearChannel(rgb.redF()) + 0.7152 * LinearChannel(rgb.greenF()) +
           0.0722 * LinearChannel(rgb.blueF());
}

// Whole 8-bit channels, as the colour will be drawn: a shade that passes here
// passes on the screen too.
QColor Mixed(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
    return {channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue())};
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double minimumRatio) {
    if (ContrastRatio(colour, background) >= minimumRatio) return colour.toRgb();
    // Black or white is where the search ends; whichever contrasts more with
    // the background is the direction to move the colour in.
    const QColor end = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
                           ? QColor(Qt::black)
                           : QColor(Qt::white);
    double low = 0;
    double high = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        if (ContrastRatio(Mixed(colour, end, middle), background) >= minimumRatio)
            high = middle;
        else
            low = middle;
    }
    return Mixed(colour, end, high);
}

void SetReadableTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    const QColor readable = ReadableOn(colour, palette.color(widget.backgroundRole()));
    palette.setColor(QPalette::WindowText, readable);
    palette.setColor(QPalette::Text, readable);
    widget.setPalette(palette);
}
