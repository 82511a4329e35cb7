/*
 * Checks that, with the responsive pauses installed, a service pause of 150 ms still lets a Qt
 * timer that is due run.
 */
#include <QTimer>
#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "service/ui/ResponsivePause.h"

namespace {

TEST(ResponsivePause, LongPausesLetPendingEventsThrough) {
    ScopedServiceTiming restore(ServiceTiming{});
    InstallResponsivePauses();
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    ServiceTiming::Current().Pause(std::chrono::milliseconds(150));
    EXPECT_TRUE(ran);
}

}  // namespace
