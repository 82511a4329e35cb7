#include "exercise/frame/ui/AnalysisOpeners.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <exception>

namespace analysis_openers {
namespace {

// One opener for every kind of analysis window, the last one included.
constexpr size_t kKinds = static_cast<size_t>(AnalysisWindow::BoutComparison) + 1;

std::array<Opener, kKinds>& Openers() {
    static std::array<Opener, kKinds> openers;
    return openers;
}

}  // namespace

void Install(AnalysisWindow kind, Opener opener) { Openers()[static_cast<size_t>(kind)] = std::move(opener); }

QWidget* Open(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow) {
    const Opener& opener = Openers()[static_cast<size_t>(kind)];
    if (!opener) return nullptr;
    try {
        return opener(test, metric, mainWindow);
    } catch (const std::exception&) {
        return nullptr;
    }
}

QWidget* ShowBelow(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow) {
    QWidget* window = Open(kind, test, metric, mainWindow);
    if (!window) return nullptr;
    window->show();
    window->move(window->pos() + QPoint(0, 72));
    return window;
}

}  // namespace analysis_openers
