#include "anaerobic/run/ui/QtRunFrame.h"

#include <QCoreApplication>

#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/run/ui/QtTestUserInterface.h"
#include "anaerobic/run/ui/QtTestView.h"
#include "anaerobic/runframe/ui/GuiThreadTimer.h"

void InstallQtRunFrame() {
    SystemFactory::Creators creators = SystemFactory::CoreCreators();
    creators.fallbackTimer = [](std::unique_ptr<Task>&& task,
                                std::uint32_t intervalMs) -> std::unique_ptr<Timer> {
        return std::make_unique<GuiThreadTimer>(std::move(task), intervalMs);
    };
    creators.testView = [] { return std::make_unique<QtTestView>(); };
    creators.testUserInterface = [] { return std::make_unique<QtTestUserInterface>(); };
    // The application object lives on the GUI thread, and events posted there
    // keep their order with the window's own queued calls.
    creators.postToGui = [](std::function<void()> work) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    };
    SystemFactory::Instance().SetCreators(std::move(creators));
}
