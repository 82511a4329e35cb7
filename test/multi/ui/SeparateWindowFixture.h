#pragma once
// A multi-ergometer test whose panels are separate windows on a clock that
// moves only when the test moves it.
#include <QTest>

#include "multi/MultiFixture.h"
#include "multi/ui/SeparateMultiForm.h"
#include "support/ui/RunWindowHarness.h"

class SeparateWindowFixture : public MultiFixture {
protected:
    SeparateWindowFixture() {
        makePanel = [this](SingleMultiTestCtrl& controller, bool, int) -> std::unique_ptr<MultiPanel> {
            return std::make_unique<TSeparateMultiForm>(controller, clock.Get());
        };
    }

    TSeparateMultiForm& Form(int i) { return dynamic_cast<TSeparateMultiForm&>(Bike(i).Panel()); }
    // One 500 ms beat of the panel's running timer.
    void Beat(int i) { ::Beat(*Form(i).Beat(), clock, std::chrono::milliseconds(500)); }

    ManualClock clock;
};
