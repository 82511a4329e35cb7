/*
 * Prepares Qt before GoogleTest runs, and adds a listener that fails a test leaving a window
 * shown.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "anaerobic/run/ui/QtRunFrame.h"
#include "app/ui/ProgramTexts.h"
#include "support/ui/QtSuiteRun.h"
#include "support/ui/ShownWindowCheck.h"

// Widgets need one QApplication for the whole run; tests run offscreen.
int main(int argc, char** argv) {
    // Must precede the QApplication, which loads its platform plugin when constructed; a non-empty
    // value already set wins over offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    InstallProgramTexts();
    InstallQtRunFrame();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShownWindowCheck);
    return RunAllTestsThenEndPooledThreads();
}
