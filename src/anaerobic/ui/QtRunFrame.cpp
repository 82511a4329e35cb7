/*
 * Gives the system factory the Qt versions of the fallback timer, the test view and the test user
 * interface. It starts from the core creators and replaces just these three, so the other entries
 * stay as CoreCreators supplied them.
 */
#include "anaerobic/ui/QtRunFrame.h"

#include "anaerobic/SystemFactory.h"
#include "anaerobic/ui/GuiThreadTimer.h"
#include "anaerobic/ui/QtTestUserInterface.h"
#include "anaerobic/ui/QtTestView.h"

void InstallQtRunFrame() {
    SystemFactory::Creators creators = SystemFactory::CoreCreators();
    creators.fallbackTimer = [](std::unique_ptr<Task>&& task,
                                std::uint32_t intervalMs) -> std::unique_ptr<Timer> {
        return std::make_unique<GuiThreadTimer>(std::move(task), intervalMs);
    };
    creators.testView = [] { return std::make_unique<QtTestView>(); };
    creators.testUserInterface = [] { return std::make_unique<QtTestUserInterface>(); };
    SystemFactory::Instance().SetCreators(std::move(creators));
}
