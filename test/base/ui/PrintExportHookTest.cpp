/*
 * Checks how a window's print and export commands reach the main window through PrintExportHook. A
 * recorder takes the main window's place and keeps the flags and handlers it is given, which the
 * tests then call as a main window would. Installing hands nothing over by itself: activation does
 * that, and closing the window switches both commands off again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ui/PrintExportHook.h"
#include "support/RecordingPrompts.h"
#include "support/ui/RunWindowHarness.h"

namespace {

class HandOverRecorder : public FakeMainWindow {
public:
    void EnablePrintExport(bool print, bool exportData) override {
        // Counted because both flags start as false: without the count, a call that disables both
        // would look the same as no call.
        ++enables;
        printEnabled = print;
        exportEnabled = exportData;
    }
    void SetPrintExportHandlers(QWidget* window, PrintHandler print, ExportHandler exportData) override {
        handlersOf = window;
        printHandler = std::move(print);
        exportHandler = std::move(exportData);
    }
    int enables = 0;
    bool printEnabled = false;
    bool exportEnabled = false;
    QWidget* handlersOf = nullptr;
    PrintHandler printHandler;
    ExportHandler exportHandler;
};

TEST(PrintExportHook, TheActiveWindowGetsTheCommandsItHasHandlersFor) {
    HandOverRecorder main;
    QWidget window;
    int prints = 0;
    PrintExportHook* hook = PrintExportHook::Install(window, &main, [&] { ++prints; });
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(main.enables, 0) << "nothing before the window is activated";

    QEvent activate(QEvent::WindowActivate);
    // Sent straight to the window, so the test does not depend on the desktop giving it the focus.
    // The hook has handled the event by the time sendEvent returns.
    QCoreApplication::sendEvent(&window, &activate);
    EXPECT_TRUE(main.printEnabled);
    EXPECT_FALSE(main.exportEnabled) << "a window without an export handler exports nothing";
    EXPECT_EQ(main.handlersOf, &window);
    ASSERT_TRUE(main.printHandler);
    EXPECT_FALSE(main.exportHandler);
    main.printHandler(nullptr);
    EXPECT_EQ(prints, 1);

    window.show();
    window.close();
    EXPECT_FALSE(main.printEnabled);
    EXPECT_FALSE(main.exportEnabled);
}

TEST(PrintExportHook, ExportIsTheWindowsOwnAndNoMainWindowMeansNoHook) {
    HandOverRecorder main;
    // Made on the heap so that the test can delete it. The QPointer turns null when its object is
    // destroyed, which shows that the hook went with the window.
    auto* window = new QWidget;
    QPointer<PrintExportHook> hook = PrintExportHook::Install(
        *window, &main, [] {}, [] { return true; });
    hook->Activate();
    EXPECT_TRUE(main.exportEnabled);
    ASSERT_TRUE(main.exportHandler);
    EXPECT_TRUE(main.exportHandler());
    delete window;
    EXPECT_TRUE(hook.isNull()) << "the window owns its hook";

    QWidget alone;
    // Install can return null, so a caller without a main window has to check before using the
    // result.
    EXPECT_EQ(PrintExportHook::Install(alone, nullptr, [] {}), nullptr);
}

TEST(PrintExportHook, AFailureOfPrintOrExportIsShownOnceAndExportsNothing) {
    HandOverRecorder main;
    RecordingPrompts prompts;
    QWidget window;
    bool exportFails = true;
    // Exceptions from either function end in a prompt instead of reaching the main window, and a
    // failed export returns false. The flag is captured by reference, so clearing it later changes
    // what the installed handler does.
    PrintExportHook::InstallShowingFailures(
        window, &main, [] { throw std::runtime_error("Analysis not done!"); },
        [&] {
            if (exportFails) throw std::runtime_error("No room on the disk");
            return true;
        })
        ->Activate();
    EXPECT_TRUE(main.printEnabled && main.exportEnabled);

    main.printHandler(nullptr);
    EXPECT_FALSE(main.exportHandler());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Analysis not done!", "No room on the disk"}));
    exportFails = false;
    EXPECT_TRUE(main.exportHandler());
    // Still the two earlier texts: an export that succeeds adds no prompt.
    EXPECT_EQ(prompts.Texts().size(), 2u);
}

}  // namespace
