#pragma once
#include <gtest/gtest.h>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "support/SimulatedPort.h"

// The device windows open the configured port: COM5, where SimulatedPort puts
// the simulator. Their texts come from the language file, their pauses are short.
class DeviceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        previousPort_ = Settings::Instance().ComPort;
        Settings::Instance().ComPort = 5;
    }
    void TearDown() override { Settings::Instance().ComPort = previousPort_; }

    ScopedDeviceToolTiming timing_;
    int previousPort_ = 1;
};
