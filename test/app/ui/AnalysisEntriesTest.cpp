#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/WindowFactory.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "support/ui/RunWindowHarness.h"

namespace {

// Analysis windows without an owner, whose default places cascade from the screen's corner.
class AnalysisEntries : public ::testing::Test {
protected:
    void SetUp() override {
        // A window an earlier test left shown would hold a place.
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    }
    void TearDown() override {
        for (AnalysisWindow window : {AnalysisWindow::Astrand, AnalysisWindow::WHO, AnalysisWindow::YMCA,
                                      AnalysisWindow::Custom, AnalysisWindow::Manual, AnalysisWindow::PWC,
                                      AnalysisWindow::Incremental, AnalysisWindow::AnaerobicWingate,
                                      AnalysisWindow::AnaerobicBouts, AnalysisWindow::OlderManual})
            analysis_openers::Install(window, {});
    }
    WindowFactory::WindowBuilder Builder() {
        return [this](const WindowContext& context) -> QWidget* {
            seen.push_back(context);
            built.push_back(std::make_unique<QWidget>(nullptr, Qt::Window));
            return built.back().get();
        };
    }

    void OpenWho(int count) {
        for (int i = 0; i < count; ++i) {
            WindowContext context;
            context.test = {static_cast<int>(TestKind::WHO), 3, 4 + static_cast<int>(seen.size())};
            EXPECT_EQ(windows.Run(AppWindow::WhoAnalysis, context), QDialog::Accepted);
        }
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    WindowFactory windows;
    std::vector<WindowContext> seen;
    std::vector<std::unique_ptr<QWidget>> built;
};

TEST_F(AnalysisEntries, EachWindowIsShownAtTheNextDefaultPlace72PixelsLower) {
    windows.RegisterAnalysis(AnalysisWindow::WHO, Builder());
    OpenWho(3);
    ASSERT_EQ(built.size(), 3u);
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_TRUE(built[i]->isVisible());
        EXPECT_FALSE(built[i]->isModal());
        EXPECT_EQ(seen[i].test.testId, static_cast<int>(4 + i));
    }
    EXPECT_EQ(built[0]->pos(), Screen().topLeft() + QPoint(0, 72));
    // Each next one a title bar lower and to the right.
    const QPoint step = built[1]->pos() - built[0]->pos();
    EXPECT_GT(step.y(), 0);
    EXPECT_EQ(step.x(), step.y());
    EXPECT_EQ(built[2]->pos() - built[1]->pos(), step);
}

TEST_F(AnalysisEntries, AClosedWindowsPlaceGoesToTheNextWindow) {
    windows.RegisterAnalysis(AnalysisWindow::WHO, Builder());
    OpenWho(3);
    ASSERT_EQ(built.size(), 3u);
    const QPoint freed = built[1]->pos();
    built[1]->close();
    OpenWho(2);
    ASSERT_EQ(built.size(), 5u);
    EXPECT_EQ(built[3]->pos(), freed);
    EXPECT_EQ(built[4]->pos(), built[2]->pos() + (built[2]->pos() - freed));
}

TEST_F(AnalysisEntries, ManyWindowsKeepTheirTitleBarsOnTheScreen) {
    windows.RegisterAnalysis(AnalysisWindow::WHO, Builder());
    OpenWho(40);
    ASSERT_EQ(built.size(), 40u);
    const int step = (built[1]->pos() - built[0]->pos()).y();
    const QRect screen = Screen();
    std::set<std::pair<int, int>> places;
    for (const auto& window : built) {
        SCOPED_TRACE(std::to_string(places.size()));
        const QRect titleBar(window->pos(), QSize(window->width(), step));
        EXPECT_TRUE(screen.contains(titleBar)) << titleBar.x() << "," << titleBar.y();
        places.insert({window->x(), window->y()});
    }
    // They wrap round to the first place, not all to one.
    EXPECT_LT(places.size(), built.size());
    EXPECT_GT(places.size(), 2u);
}

TEST_F(AnalysisEntries, ABuilderThatBuildsNothingIsRejected) {
    windows.RegisterAnalysis(AnalysisWindow::GroupComparison, [](const WindowContext&) { return nullptr; });
    WindowContext context;
    EXPECT_EQ(windows.Run(AppWindow::GroupComparison, context), QDialog::Rejected);
}

TEST_F(AnalysisEntries, RunWindowsOpenTheirAnalysisThroughTheSameBuilder) {
    FakeMainWindow mainWindow;
    windows.RegisterAnalysis(AnalysisWindow::PWC, Builder());
    windows.InstallRunWindowOpeners();
    QWidget* window = analysis_openers::Open(AnalysisWindow::PWC, {static_cast<int>(TestKind::PWC), 3, 9}, false, &mainWindow);
    ASSERT_EQ(window, built.at(0).get());
    EXPECT_FALSE(window->isVisible());  // the run window shows it
    EXPECT_EQ(seen[0].owner, mainWindow.Window());
    EXPECT_EQ(seen[0].mainWindow, &mainWindow);
    EXPECT_FALSE(seen[0].metric);
    EXPECT_EQ(seen[0].test.testId, 9);
}

}  // namespace
