#include "exercise/frame/ui/AnalysisOpeners.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "config/TextCtrl.h"

namespace analysis_openers {
namespace {

// One opener for every kind of analysis window.
constexpr size_t kKinds = kAnalysisWindowCount;

std::array<Opener, kKinds>& Openers() {
    static std::array<Opener, kKinds> openers;
    return openers;
}

struct PlacedWindow {
    QPointer<QWidget> window;
    int place;
};

std::vector<PlacedWindow>& PlacedWindows() {
    static std::vector<PlacedWindow> placed;
    return placed;
}

// The first place no shown window holds.
int FreePlace() {
    std::vector<PlacedWindow>& placed = PlacedWindows();
    std::erase_if(placed, [](const PlacedWindow& p) { return !p.window || !p.window->isVisible(); });
    int place = 0;
    while (std::any_of(placed.begin(), placed.end(), [&](const PlacedWindow& p) { return p.place == place; }))
        ++place;
    return place;
}

const QWidget* ShownOwner(const QWidget& window) {
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? owner : nullptr;
}

QRect ScreenArea(const QWidget& window, const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

// The step between two places: the window manager's title bar and top edge as
// the owner has them, at least the style's title bar where the platform draws
// no frames.
int CascadeStep(const QWidget& window, const QWidget* owner) {
    const int frame = owner ? owner->geometry().top() - owner->frameGeometry().top() : 0;
    return std::max({frame, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 1});
}

QPoint CascadeStart(const QWidget* owner, const QRect& screen) {
    if (!owner) return screen.topLeft();
    QPoint start = owner->mapToGlobal(QPoint(0, 0));
    if (const auto* main = qobject_cast<const QMainWindow*>(owner); main && main->centralWidget())
        start.setY(main->centralWidget()->mapToGlobal(QPoint(0, 0)).y());
    return start;
}

// Where the frame of the window at `place` goes, `below` px under its default place.
QPoint PlaceOf(const QWidget& window, int place, int below) {
    const QWidget* owner = ShownOwner(window);
    const QRect screen = ScreenArea(window, owner);
    const int step = CascadeStep(window, owner);
    const QPoint start = CascadeStart(owner, screen);
    // The places whose whole title bar lies on the screen.
    const int places = std::max(1, (screen.bottom() + 1 - start.y() - below - step) / step + 1);
    const int offset = (place % places) * step;
    // A window too wide to move right along its place stays as far right as the screen lets it.
    const int x = std::max(screen.left(),
                           std::min(start.x() + offset, screen.right() + 1 - window.frameGeometry().width()));
    return {x, start.y() + offset + below};
}

// The name the user knows the window by.
std::string WindowName(AnalysisWindow kind) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (kind) {
        case AnalysisWindow::Astrand: return t.GetText("AnalysisOpeners", "_Astrand");
        case AnalysisWindow::WHO: return t.GetText("AnalysisOpeners", "_WHO");
        case AnalysisWindow::YMCA: return t.GetText("AnalysisOpeners", "_YMCA");
        case AnalysisWindow::Custom: return t.GetText("AnalysisOpeners", "_Custom");
        case AnalysisWindow::Manual: return t.GetText("AnalysisOpeners", "_Manual");
        case AnalysisWindow::PWC: return t.GetText("AnalysisOpeners", "_PWC");
        case AnalysisWindow::Incremental: return t.GetText("AnalysisOpeners", "_Incremental");
        case AnalysisWindow::AnaerobicWingate: return t.GetText("AnalysisOpeners", "_AnaerobicWingate");
        case AnalysisWindow::AnaerobicBouts: return t.GetText("AnalysisOpeners", "_AnaerobicBouts");
        case AnalysisWindow::PersonComparison: return t.GetText("AnalysisOpeners", "_PersonComparison");
        case AnalysisWindow::GroupComparison: return t.GetText("AnalysisOpeners", "_GroupComparison");
        case AnalysisWindow::ContainerComparison: return t.GetText("AnalysisOpeners", "_ContainerComparison");
        case AnalysisWindow::OlderManual: return t.GetText("AnalysisOpeners", "_OlderManual");
        case AnalysisWindow::BoutComparison: return t.GetText("AnalysisOpeners", "_BoutComparison");
    }
    return "";
}

}  // namespace

void ShowAtDefaultPlace(QWidget& window, int below) {
    const int place = FreePlace();
    // Placed before it is shown, so that it appears there, and again with the size showing gave it.
    window.move(PlaceOf(window, place, below));
    window.show();
    window.move(PlaceOf(window, place, below));
    PlacedWindows().push_back({&window, place});
}

void Install(AnalysisWindow kind, Opener opener) { Openers()[static_cast<size_t>(kind)] = std::move(opener); }

QWidget* Open(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow) {
    const Opener& opener = Openers()[static_cast<size_t>(kind)];
    if (!opener) return nullptr;
    try {
        return opener(test, metric, mainWindow);
    } catch (const std::exception& e) {
        // Otherwise the Analyze button of the run window would seem to do nothing.
        UserPrompts::Instance().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("AnalysisOpeners", "_NotOpened"), {WindowName(kind), e.what()}));
        return nullptr;
    }
}

QWidget* ShowBelow(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow) {
    QWidget* window = Open(kind, test, metric, mainWindow);
    if (window) ShowAtDefaultPlace(*window);
    return window;
}

}  // namespace analysis_openers
