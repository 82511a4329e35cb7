#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "service/ui/ServiceDialogWindows.h"
#include "service/ui/ServiceDialogs.h"

namespace {

// No command of the main window finds nothing to open: the program registers
// a window for every service dialog and installs the command-mode reset.
TEST(ServiceDialogWindows, EveryDialogAndTheCommandModeResetHaveTheirWindow) {
    RegisterServiceDialogs();
    std::vector<int> missing;
    for (int i = 0; i < kServiceDialogCount; ++i) {
        const auto dialog = static_cast<ServiceDialog>(i);
        if (!ServiceDialogs::Instance().IsRegistered(dialog)) missing.push_back(i);
        // The other tests register what they open.
        ServiceDialogs::Instance().Unregister(dialog);
    }
    const bool resetInstalled = CommandModeReset::IsInstalled();
    CommandModeReset::Install({});
    EXPECT_EQ(missing, std::vector<int>{});
    EXPECT_TRUE(resetInstalled);
}

// What nobody registered is a fault of the program, never a silent no-op.
TEST(ServiceDialogWindows, WhatNobodyRegisteredThrows) {
    ServiceDialogs::Instance().Unregister(ServiceDialog::Motor);
    EXPECT_THROW(ServiceDialogs::Instance().Run(ServiceDialog::Motor, nullptr), std::logic_error);
    CommandModeReset::Install({});
    EXPECT_THROW(CommandModeReset::Run({3}), std::logic_error);
}

}  // namespace
