#pragma once
// What a multi-ergometer test needs from the program around it; the program
// passes its windows and the main window, tests pass fakes.
#include <memory>

#include "exercise/frame/Test.h"
#include "multi/AnalysisOpener.h"
#include "multi/MainWindowControl.h"
#include "multi/MultiScreens.h"
#include "multi/MultiSettingsChoice.h"
#include "multi/MultiWindowFactory.h"

struct MultiServices {
    std::unique_ptr<MultiSettingsChoice> settings;
    std::unique_ptr<MultiWindowFactory> windows;
    std::unique_ptr<MultiScreens> screens;
    std::unique_ptr<MainWindowControl> mainWindow;
    std::unique_ptr<AnalysisOpener> analysis;
    // Where the tests get their ergometers; empty: the program's factory.
    Test::BikeSource bikes;
};
