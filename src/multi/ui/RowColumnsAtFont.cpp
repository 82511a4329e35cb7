/*
 * Works out how wide the columns of the multi-ergometer table must be at a given font.
 * RowColumnsAtFont passes the widest caption or value of a column, as measured by Widest, to Fit.
 * Captions are measured in the given font and large figures in that of RowValueFont, so rows must
 * show their values in that font for the widths to hold. Nothing is kept between calls.
 */
#include "multi/ui/RowColumnsAtFont.h"

#include <QFontMetrics>
#include <algorithm>
#include <initializer_list>

#include "base/ui/Translate.h"

namespace {

// Room around a caption, as a label's margins and a column's gap need.
constexpr int kPadding = 12;

// Measures in pixels and adds the padding once, to the widest text: widths of 40 and 65 give 77.
// An empty list gives the bare padding.
int Widest(const QFont& font, std::initializer_list<QString> texts) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + kPadding;
}

// The language file's text, or the design text where it has none.
QString Or(const std::string& text, const char* design) {
    return QString::fromStdString(text.empty() ? design : text);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Doubles the point size, so 9 points become 18 in bold. The font must be sized in points, as
// pointSizeF() is -1 for one sized in pixels.
QFont RowValueFont(const QFont& font) {
    QFont value = font;
    value.setPointSizeF(font.pointSizeF() * 2);
    value.setBold(true);
    return value;
}

MultiRowColumns RowColumnsAtFont(const QFont& font) {
    MultiRowColumns columns;
    const QFont value = RowValueFont(font);
    columns.Fit(
        MultiRowColumns::Ergometer,
        Widest(font, {Or(translate::GetText("MainMultiForm", "ErgometerLabel"), "Ergometer"), "COM99"}));
    // Without a caption the text would measure as padding alone, so the button keeps at least 75
    // pixels.
    const int stop =
        std::max(75, Widest(font, {Text(translate::GetText("BaseMultiForm", "StopSpeedButton"))}));
    const QString person = Or(translate::GetText("ShortMultiForm", "PersonLabel"), "Click here to select");
    columns.Fit(MultiRowColumns::Person,
                std::max(Widest(font, {Or(translate::GetText("MainMultiForm", "PersonLabel"), "Person")}) +
                             MultiRowColumns::kStopWidth,
                         Widest(font, {person}) + stop));
    columns.Fit(MultiRowColumns::Time,
                std::max(Widest(font, {Or(translate::GetText("MainMultiForm", "TheTimeLabel"), "Time")}),
                         Widest(value, {"00:00:00"})));
    columns.Fit(MultiRowColumns::HeartRate,
                std::max(Widest(font, {Or(translate::GetText("MainMultiForm", "TopHRLabel"), "Heart Rate")}),
                         Widest(value, {"888"})));
    columns.Fit(
        MultiRowColumns::Speed,
        std::max(Widest(font, {Or(translate::GetText("MainMultiForm", "TopSpeedLabel"), "Speed[rpm]")}),
                 Widest(value, {"888"})));
    // The heading depends on the workload unit; fitting every wording at once keeps the column's
    // width when the unit changes.
    columns.Fit(
        MultiRowColumns::Workload,
        std::max(
            Widest(font, {Or(translate::GetText("MainMultiForm", "TopWorkloadLabel"), "Workload[kpm/min]"),
                          Text(translate::GetText("MainMultiBikeCtrl", "_WorkloadKpm")),
                          Text(translate::GetText("MainMultiBikeCtrl", "_WorkloadWatt")),
                          Text(translate::GetText("MainMultiBikeCtrl", "_WorkloadW")),
                          Text(translate::GetText("MainMultiBikeCtrl", "_BrakeForceN")),
                          Text(translate::GetText("MainMultiBikeCtrl", "_O2UptakeLMIN")),
                          Text(translate::GetText("MainMultiBikeCtrl", "_O2UptakeMLKGMIN")),
                          Text(translate::GetText("MainMultiBikeCtrl", "_TargetHR"))}),
            Widest(value, {"8888"})));
    columns.Fit(
        MultiRowColumns::Borg,
        std::max(Widest(font, {Or(translate::GetText("MainMultiForm", "TheBorgLabel"), "Borg's Index")}),
                 Widest(font, {"19 - Very, very hard"}) + 24));
    return columns;
}
