/*
 * Checks how calls on a test view and a test user interface, both made by the factory, arrive at a
 * recording run window. Calls from a worker thread stay queued until the GUI thread processes
 * events, and state and data calls are queued even when made on the GUI thread itself. Messages,
 * info lines and the request for the test information run directly when called there. The window
 * records a line for what it receives, so comparing the whole list checks content and order
 * together.
 */
#include <gtest/gtest.h>

#include <thread>

#include "anaerobic/run/SystemFactory.h"
#include "support/ui/EventWait.h"
#include "support/ui/RecordingRunWindowSink.h"

namespace {

using Lines = std::vector<std::string>;

struct Observers {
    std::unique_ptr<TestView> view = SystemFactory::Instance().CreateTestView();
    std::unique_ptr<TestUserInterface> ui = SystemFactory::Instance().CreateTestUserInterface();
};

}  // namespace

TEST(QtTestView, WhatAWorkerPostsReachesTheWindowOnTheGuiThreadInOrder) {
    RecordingRunWindowSink window;
    Observers o;
    std::thread worker([&] {
        o.ui->OnStateChanged(2);
        o.view->OnStateChanged(3);  // the state reaches the window through the user interface only
        o.ui->OnTick(9);            // the bout clock through the view only
        o.view->OnTick(7);
        o.view->OnData(112, 0);
        // 65536 + 112 is 0x10070, whose low 16 bits are 112 again; 65535 is 0xFFFF, which reads as
        // -1 in signed 16 bits.
        o.view->OnData(65536 + 112, 65535);  // the low 16 bits, signed
        o.view->ShowLinkLost(true);          // before the state it causes
        o.ui->OnStateChanged(6);
    });
    worker.join();
    EXPECT_TRUE(window.lines.empty()) << "queued, not run by the worker";
    // At least six rather than exactly six: a surplus line also ends the wait and then fails the
    // comparison below, which prints both lists.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.lines.size() >= 6; }));
    EXPECT_EQ(window.lines,
              (Lines{"state 2", "tick 7", "data 112 0", "data 112 -1", "link lost", "state 6"}));
    EXPECT_TRUE(window.allOnGuiThread);
}

TEST(QtTestView, PostedKindsAreQueuedEvenOnTheGuiThread) {
    RecordingRunWindowSink window;
    Observers o;
    o.ui->OnStateChanged(1);
    o.view->OnData(5, 6);
    EXPECT_TRUE(window.lines.empty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.lines.size() == 2; }));
    EXPECT_EQ(window.lines, (Lines{"state 1", "data 5 6"}));
}

TEST(QtTestView, MessagesFromAWorkerNeverWaitForTheGuiThread) {
    RecordingRunWindowSink window;
    Observers o;
    std::thread worker([&] {
        std::string text = "saved?";
        o.view->ShowMessage(text);
        text = "changed after the call";  // the window gets its own copy
        o.view->ShowInfo("line");
    });
    worker.join();  // would never return if the worker waited for this thread
    EXPECT_TRUE(window.lines.empty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.lines.size() == 2; }));
    EXPECT_EQ(window.lines, (Lines{"message saved?", "info line"}));
    EXPECT_TRUE(window.allOnGuiThread);
}

TEST(QtTestView, OnTheGuiThreadMessagesAndTheTestInformationRunAtOnce) {
    RecordingRunWindowSink window;
    window.answerSupervisor = "Ann";
    Observers o;
    o.view->ShowMessage("box");
    o.view->ShowInfo("line");
    std::string supervisor, information;
    // No events are processed in this test, so all three lines can only come from direct calls.
    EXPECT_TRUE(o.ui->AskTestInfo(supervisor, information));
    EXPECT_EQ(window.lines, (Lines{"message box", "info line", "ask"}));
}

TEST(QtTestView, CallsAfterTheWindowIsGoneAreDropped) {
    auto window = std::make_unique<RecordingRunWindowSink>();
    Observers o;
    std::thread worker([&] {
        o.view->OnTick(1);
        o.view->ShowMessage("late");
    });
    worker.join();
    // The window goes while the worker's calls have not been processed yet; the next line gives
    // them the chance to run without it.
    window.reset();
    QCoreApplication::processEvents();
    o.view->OnData(1, 2);
    o.view->ShowMessage("later");
    std::string supervisor, information;
    EXPECT_FALSE(o.ui->AskTestInfo(supervisor, information));
    QCoreApplication::processEvents();
}

TEST(QtTestView, WithoutARunWindowNothingIsShown) {
    // Precondition: a window left open by another test would receive the calls below.
    ASSERT_EQ(ZorqRunWindowSink::Open(), nullptr);
    Observers o;
    o.ui->OnStateChanged(2);
    o.view->ShowMessage("nobody");
    std::string supervisor, information;
    EXPECT_FALSE(o.ui->AskTestInfo(supervisor, information));
    QCoreApplication::processEvents();
}
