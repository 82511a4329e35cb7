/*
 * Opens the analysis windows of two stored WHO tests from the maximised main window and checks, at
 * two font sizes, that neither hides the tool bar and that both title bars stay in sight. SetUp
 * registers the real WHO opener and stores the tests. Each round then sets the application font,
 * opens both windows, works out their frames, saves a picture of the desktop and closes the
 * windows before the next size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "base/DateTime.h"
#include "data/IxoTests.h"
#include "data/TestKind.h"
#include "exercise/frame/TestClassification.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"

namespace {

// Two analysis windows opened together from the browser, over the maximised
// main window, as a window manager frames them: a title bar above each
// window's contents, the frame's top left where the window was placed.
class AnalysisWindowPlaces : public MainFormFixture {
protected:
    // The base class comes first, because the person and the tests are stored through what it sets
    // up. The program folder variable is already set by then, since the member holding it is
    // initialised when the fixture is constructed.
    void SetUp() override {
        MainFormFixture::SetUp();
        ASSERT_TRUE(TTestClassification::LoadNormTables());
        windows.RegisterAnalysis(AnalysisWindow::WHO, [](const WindowContext& context) {
            return OpenWhoAnalysis(context.test, context.metric, context.mainWindow, *GetDataManager());
        });
        CIxoPerson* person = SelectNewPerson();
        for (int day : {3, 10}) tests.push_back(StoreWhoTest(person, day));
    }

    struct Framed {
        QRect frame;
        QRect titleBar;
    };
    // Takes the window's position as the frame's top left and adds the title bar to the height. A
    // window of 800 by 600 at (0, 72) with a 20 pixel bar gets a frame of 800 by 620 and a bar of
    // 800 by 20, both at (0, 72).
    static Framed FrameOf(const QWidget& window, int titleBar) {
        return {QRect(window.pos(), window.size() + QSize(0, titleBar)),
                QRect(window.pos(), QSize(window.width(), titleBar))};
    }

    // The desktop as it would show: the main window, then each analysis window in front of the one before.
    static QImage Desktop(const QRect& screen, QWidget& main, const std::vector<QPointer<QWidget>>& opened,
                          int titleBar) {
        QImage desktop(screen.size(), QImage::Format_RGB32);
        desktop.fill(QColor(60, 60, 60));
        QPainter painter(&desktop);
        // Windows are placed in global coordinates, so the screen's corner is moved to the
        // picture's origin.
        painter.translate(-screen.topLeft());
        painter.drawPixmap(main.pos(), main.grab());
        for (const QPointer<QWidget>& window : opened) {
            const Framed framed = FrameOf(*window, titleBar);
            painter.fillRect(framed.titleBar, QColor(40, 70, 130));
            painter.setPen(Qt::white);
            painter.drawText(framed.titleBar.adjusted(8, 0, 0, 0), Qt::AlignVCenter, window->windowTitle());
            // The contents start below the painted title bar, as FrameOf counts them.
            painter.drawPixmap(window->pos() + QPoint(0, titleBar), window->grab());
        }
        return desktop;
    }

    // The shipped norm and nomogram files beside the tests, in place of the fixture's empty folder.
    ScopedEnv shippedFiles_{"TESVAL_PROGRAM_DIR", QCoreApplication::applicationDirPath().toStdString()};
    std::vector<TestIds> tests;
};

TEST_F(AnalysisWindowPlaces, TwoOpenedTogetherLeaveBothTitleBarsAndTheToolBarInSight) {
    const QFont original = QApplication::font();
    // Saving an image does not create missing folders.
    QDir().mkpath(TESVAL_TEST_ARTIFACTS_DIR);
    for (int size : {9, 12}) {
        SCOPED_TRACE(std::to_string(size) + " pt");
        QFont font = original;
        font.setPointSize(size);
        QApplication::setFont(font);
        form->showMaximized();
        // Lets the new font and the maximised size take effect before anything is placed or
        // measured.
        QApplication::processEvents();

        std::vector<QPointer<QWidget>> opened;
        for (const TestIds& ids : tests) {
            WindowContext context;
            context.test = ids;
            context.metric = true;
            form->OpenAnalysisWindow(AnalysisWindow::WHO, context);
            QApplication::processEvents();
            // The new window is found as the visible analysis form that is not yet in the list, so
            // `opened` keeps the order of opening.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TBaseAnalyzeForm*>(w) && w->isVisible() &&
                    std::find(opened.begin(), opened.end(), w) == opened.end())
                    opened.emplace_back(w);
        }
        ASSERT_EQ(opened.size(), 2u);
        ASSERT_NE(opened[0], opened[1]);

        const QRect screen = form->screen()->availableGeometry();
        const int titleBar = opened[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, opened[0]);
        const auto* toolBar = form->findChild<QToolBar*>("MainToolBar");
        ASSERT_NE(toolBar, nullptr);
        // Mapped to global coordinates to be comparable with the windows' frames.
        const QRect tools(toolBar->mapToGlobal(QPoint(0, 0)), toolBar->size());
        const Framed first = FrameOf(*opened[0], titleBar);
        const Framed second = FrameOf(*opened[1], titleBar);
        EXPECT_FALSE(first.frame.intersects(tools)) << "the first window covers the tool bar";
        EXPECT_FALSE(second.frame.intersects(tools)) << "the second window covers the tool bar";
        // Only the first window's title bar has to stay free; the second window may cover its
        // contents.
        EXPECT_FALSE(second.frame.intersects(first.titleBar))
            << "the second window covers the first's title bar";
        // A window wider than the screen (the analysis at 12 pt on this small screen) shows its title
        // bar across the whole screen; any other shows it whole.
        for (const Framed* framed : {&first, &second}) {
            const QRect& bar = framed->titleBar;
            const QRect shown = bar.intersected(screen);
            // On a screen 800 wide starting at 0, a bar 900 wide at x = 0 shows 0 to 800 and
            // passes. At x = 24 its visible part would start at 24 and fail, so a window that is
            // too wide must reach both edges of the screen.
            EXPECT_EQ(shown, bar.width() > screen.width()
                                 ? QRect(screen.left(), bar.top(), screen.width(), bar.height())
                                 : bar)
                << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height() << " on the screen "
                << screen.width() << "x" << screen.height();
        }

        // Reached even when a check above has failed, as EXPECT does not end the test, so the
        // picture can show what went wrong.
        Desktop(screen, *form, opened, titleBar)
            .save(QString(TESVAL_TEST_ARTIFACTS_DIR) + "/analysis-windows-opened-together-" +
                  QString::number(size) + "pt.png");
        // Windows still visible in the next round would be taken for newly opened ones and would
        // keep their places in the cascade.
        for (const QPointer<QWidget>& window : opened)
            if (window) window->close();
        // Delivers the deletions that closing may have posted, so the next size starts without the
        // old windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The font belongs to the whole application and would otherwise carry over into later tests.
    QApplication::setFont(original);
}

}  // namespace
