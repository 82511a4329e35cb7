#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/ui/WindowFactory.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "support/ui/RunWindowHarness.h"

namespace {

// Analysis windows whose own place is (100, 50).
class AnalysisEntries : public ::testing::Test {
protected:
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
            auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
            window->move(100, 50);
            built.push_back(std::move(window));
            return built.back().get();
        };
    }

    WindowFactory windows;
    std::vector<WindowContext> seen;
    std::vector<std::unique_ptr<QWidget>> built;
};

TEST_F(AnalysisEntries, EachWindowIsShown72PixelsBelowItsOwnPlace) {
    windows.RegisterAnalysis(AnalysisWindow::WHO, Builder());
    for (int testId : {4, 5, 6}) {
        WindowContext context;
        context.test = {static_cast<int>(TestKind::WHO), 3, testId};
        EXPECT_EQ(windows.Run(AppWindow::WhoAnalysis, context), QDialog::Accepted);
    }
    ASSERT_EQ(built.size(), 3u);
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_TRUE(built[i]->isVisible());
        EXPECT_FALSE(built[i]->isModal());
        EXPECT_EQ(built[i]->pos(), QPoint(100, 122));
        EXPECT_EQ(seen[i].test.testId, static_cast<int>(4 + i));
    }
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
