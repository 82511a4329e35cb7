#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ui/GuardedSlot.h"
#include "support/RecordingPrompts.h"

namespace {

// What reached the application's handler, for as long as the test runs.
class CollectedExceptions {
public:
    CollectedExceptions() {
        guarded_slot::SetApplicationHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& caught) {
                texts.push_back(caught.what());
            }
        });
    }
    ~CollectedExceptions() { guarded_slot::SetApplicationHandler(nullptr); }
    std::vector<std::string> texts;
};

class Window : public QWidget {
public:
    void Fail() { throw std::runtime_error("slot failed " + std::to_string(++calls)); }
    void Take(int value) { values.push_back(value); }
    int calls = 0;
    std::vector<int> values;
};

}  // namespace

TEST(GuardedSlot, WhatASlotThrowsReachesTheApplicationsHandlerAndTheSignalReturns) {
    CollectedExceptions handled;
    Window window;
    QPushButton member(&window);
    QPushButton lambda(&window);
    QObject::connect(&member, &QPushButton::clicked, &window, Guarded(&window, &Window::Fail));
    QObject::connect(&lambda, &QPushButton::clicked, &window, Guarded([](bool) { throw std::logic_error("lambda"); }));

    member.click();
    lambda.click();
    member.click();
    EXPECT_EQ(handled.texts, (std::vector<std::string>{"slot failed 1", "lambda", "slot failed 2"}));
}

TEST(GuardedSlot, AGuardedSlotTakesTheSignalsArgumentsItAsksFor) {
    CollectedExceptions handled;
    Window window;
    QSpinBox box(&window);
    int nullaryCalls = 0;
    QObject::connect(&box, &QSpinBox::valueChanged, &window, Guarded(&window, &Window::Take));
    QObject::connect(&box, &QSpinBox::valueChanged, &window, Guarded([&] { ++nullaryCalls; }));
    box.setValue(7);
    box.setValue(9);
    EXPECT_EQ(window.values, (std::vector<int>{7, 9}));
    EXPECT_EQ(nullaryCalls, 2);
    EXPECT_TRUE(handled.texts.empty());
}

TEST(GuardedSlot, AnOwnHandlerTakesPrecedenceOverTheApplications) {
    CollectedExceptions application;
    std::string own;
    RunGuarded([] { throw std::runtime_error("command"); },
               [&](std::exception_ptr e) {
                   try {
                       std::rethrow_exception(e);
                   } catch (const std::exception& caught) {
                       own = caught.what();
                   }
               });
    EXPECT_EQ(own, "command");
    EXPECT_TRUE(application.texts.empty());
}

TEST(GuardedSlot, ShowAsMessageShowsAnExceptionsTextAndHandsAnythingElseOn) {
    CollectedExceptions application;
    RecordingPrompts prompts;
    RunGuarded([] { throw std::runtime_error("Analysis not done!"); }, guarded_slot::ShowAsMessage);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Analysis not done!"});
    EXPECT_TRUE(application.texts.empty());

    bool reachedApplication = false;
    guarded_slot::SetApplicationHandler([&](std::exception_ptr) { reachedApplication = true; });
    RunGuarded([] { throw 42; }, guarded_slot::ShowAsMessage);
    EXPECT_TRUE(reachedApplication) << "what says nothing readable is the application's";
    EXPECT_EQ(prompts.Texts().size(), 1u);
}
