#pragma once
// Every test runs in one process with every other: a window a test leaves
// shown holds a default place of the analysis windows' cascade in every test
// after it, so a later test fails that passes alone. The test that leaves one
// fails here, naming it, and the window is hidden so that the tests after it
// start as they would alone.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

class ShownWindowCheck : public ::testing::EmptyTestEventListener {
public:
    // After the fixture is gone, still within the test, so that a failure is the test's own.
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Menus and tool tips close by themselves.
            const Qt::WindowType type = window->windowType();
            if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip) continue;
            ADD_FAILURE() << "the test left the window " << window->metaObject()->className() << " \""
                          << window->windowTitle().toStdString() << "\" shown";
            window->hide();
        }
    }
};
