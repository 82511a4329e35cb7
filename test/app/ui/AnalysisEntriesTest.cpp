/*
 * Opens analysis windows through WindowFactory in two ways: Run, which shows the window and
 * answers with a dialog code, and analysis_openers::Open, which hands back the built widget
 * without showing it. The fixture's builder notes each context it receives and keeps each widget
 * it makes, so the tests can compare places and contexts by index. Builders are registered before
 * InstallRunWindowOpeners is called, and the openers it installs are taken away after each test.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/WindowFactory.h"
#include "config/TextCtrl.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/ui/AnalysisOpenerReset.h"
#include "support/ui/RunWindowHarness.h"

namespace {

// Analysis windows without an owner, whose default places cascade from the screen's corner.
class AnalysisEntries : public ::testing::Test {
protected:
    // The openers are reached through free functions rather than through `windows`, so they would
    // outlast the fixture. One left installed could call a builder whose captured `this` no longer
    // exists.
    void TearDown() override {
        UninstallEveryAnalysisOpener();
    }
    // Appends to `seen` and `built` in the same call, so seen[i] is the context of built[i]. The
    // pointer handed out is not owning: the widget belongs to `built` until the fixture ends.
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
            // The id is worked out before Run adds to `seen`, so it runs on across calls:
            // OpenWho(3) gives 4, 5 and 6, and a following OpenWho(2) gives 7 and 8.
            context.test = {static_cast<int>(TestKind::WHO), 3, 4 + static_cast<int>(seen.size())};
            EXPECT_EQ(windows.Run(AppWindow::WhoAnalysis, context), QDialog::Accepted);
        }
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    WindowFactory windows;
    std::vector<WindowContext> seen;
    // Declared after `windows`, so the widgets are destroyed while the factory still exists.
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
    // Measured from the available geometry, which leaves out panels and docks, and not from the
    // corner of the whole screen.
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
    // Noted before the close, as the place the fourth window has to take.
    const QPoint freed = built[1]->pos();
    built[1]->close();
    OpenWho(2);
    ASSERT_EQ(built.size(), 5u);
    EXPECT_EQ(built[3]->pos(), freed);
    // The first and third windows still hold their places and the fourth has filled the gap, so
    // the fifth goes one step past the third. The distance from `freed` to the third window is
    // that step.
    EXPECT_EQ(built[4]->pos(), built[2]->pos() + (built[2]->pos() - freed));
}

TEST_F(AnalysisEntries, ManyWindowsKeepTheirTitleBarsOnTheScreen) {
    windows.RegisterAnalysis(AnalysisWindow::WHO, Builder());
    OpenWho(40);
    ASSERT_EQ(built.size(), 40u);
    // The cascade moves down by one title bar a window, so its vertical step serves as the title
    // bar's height below.
    const int step = (built[1]->pos() - built[0]->pos()).y();
    const QRect screen = Screen();
    // Equal places fall together in the set, so a size below 40 shows that places were used again.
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

// Run must answer Rejected when the builder returns null, so a caller can tell this from a window
// that was shown.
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
    // at() throws if the builder was never called, which fails the test instead of reading past
    // the end of an empty vector.
    ASSERT_EQ(window, built.at(0).get());
    EXPECT_FALSE(window->isVisible());  // the run window shows it
    // The main window passed to Open reaches the builder twice: as the interface itself and,
    // through Window(), as the widget that owns the new window.
    EXPECT_EQ(seen[0].owner, mainWindow.Window());
    EXPECT_EQ(seen[0].mainWindow, &mainWindow);
    EXPECT_FALSE(seen[0].metric);
    EXPECT_EQ(seen[0].test.testId, 9);
}

// The list of windows a run window may open comes from the registered windows: each
// window of one stored test reaches its builder, the comparisons have no opener.
TEST_F(AnalysisEntries, EveryWindowOfOneStoredTestGetsARunWindowOpener) {
    for (int i = 0; i < kAnalysisWindowCount; ++i) windows.RegisterAnalysis(static_cast<AnalysisWindow>(i), Builder());
    windows.InstallRunWindowOpeners();
    for (int i = 0; i < kAnalysisWindowCount; ++i) {
        const auto window = static_cast<AnalysisWindow>(i);
        SCOPED_TRACE("AnalysisWindow " + std::to_string(i));
        // Taken anew in each round, because `built` keeps the widgets of the earlier rounds.
        const size_t before = built.size();
        // The same ids go to each window, so it is the AnalysisWindow value that decides whether a
        // builder is reached.
        QWidget* opened = analysis_openers::Open(window, {0, 3, 4}, true, nullptr);
        if (ShowsOneStoredTest(window)) {
            ASSERT_EQ(built.size(), before + 1);
            EXPECT_EQ(opened, built.back().get());
        } else {
            EXPECT_EQ(built.size(), before);
            EXPECT_EQ(opened, nullptr);
        }
    }
}

// A window that cannot be built says so, naming the window and why, so that
// the run window's Analyze never seems to do nothing.
TEST_F(AnalysisEntries, AnOpenerThatFailsTellsTheUserWhichWindowAndWhy) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    RecordingPrompts prompts;
    std::set<std::string> texts;
    for (int i = 0; i < kAnalysisWindowCount; ++i) {
        const auto window = static_cast<AnalysisWindow>(i);
        // The comparison windows have no run window opener, so there is no failure of theirs to
        // report.
        if (!ShowsOneStoredTest(window)) continue;
        SCOPED_TRACE("AnalysisWindow " + std::to_string(i));
        windows.RegisterAnalysis(window, [](const WindowContext&) -> QWidget* {
            throw std::runtime_error("the database is locked");
        });
        // Installed again in each round, after the registration, so that the window just
        // registered has its opener.
        windows.InstallRunWindowOpeners();
        // Drops the message of the round before, so that exactly one text is expected below.
        prompts.Clear();
        EXPECT_EQ(analysis_openers::Open(window, {0, 3, 4}, true, nullptr), nullptr);
        const std::vector<std::string> shown = prompts.Texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("the database is locked"), std::string::npos) << shown[0];
        // A percent sign left in the text would be a placeholder that was not filled in.
        EXPECT_EQ(shown[0].find('%'), std::string::npos) << shown[0];
        texts.insert(shown[0]);
    }
    // Each window by its own name.
    int stored = 0;
    for (int i = 0; i < kAnalysisWindowCount; ++i) stored += ShowsOneStoredTest(static_cast<AnalysisWindow>(i));
    // Two windows with the same message would fall together in the set and make it smaller than
    // the number of windows tried.
    EXPECT_EQ(texts.size(), static_cast<size_t>(stored));
}

// An opener that builds nothing (the test is gone) stays silent, as before.
TEST_F(AnalysisEntries, AnOpenerThatFindsNoTestShowsNoMessage) {
    RecordingPrompts prompts;
    // Returning null without throwing is the case that stays silent; a builder that throws gets a
    // message.
    windows.RegisterAnalysis(AnalysisWindow::WHO, [](const WindowContext&) -> QWidget* { return nullptr; });
    windows.InstallRunWindowOpeners();
    EXPECT_EQ(analysis_openers::Open(AnalysisWindow::WHO, {1, 3, 4}, true, nullptr), nullptr);
    EXPECT_EQ(prompts.Count(), 0u);
}

}  // namespace
