#include <QApplication>
#include <gtest/gtest.h>

#include "support/ui/QtSuiteRun.h"

// Widgets need one QApplication for the whole run; tests run offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RunAllTestsThenEndPooledThreads();
}
