#pragma once
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "../ServiceTestSupport.h"
#include "service/ui/DeviceDialog.h"
#include "support/WaitLimit.h"

// One simulated ergometer on COM3, the current port.
struct ErgometerOnCom3 {
    explicit ErgometerOnCom3(const ergosim::Profile& profile = ProfileAnswering("V11")) : ports({{3, profile}}) {
        ServiceSettings::Instance().SetPort(3);
    }
    ergosim::Simulator& Sim() { return ports.At(3); }
    SimulatedErgometers ports;
};

// What `action` puts on the wire. Writes are not answered, so a marker sent
// behind them shows when all have arrived.
inline std::string WrittenBy(DeviceDialog& form, ergosim::Simulator& sim, const std::function<void()>& action) {
    sim.ClearLog();
    action();
    TesvalInterface* ergometer = form.Link().Current();
    if (!ergometer) return sim.ReceivedBytes();
    ergometer->SendSetting("mark", "end");
    EXPECT_TRUE(sim.WaitForReceived("mark end\r", kWaitLimit));
    const std::string all = sim.ReceivedBytes();
    return all.substr(0, all.find("mark end\r"));
}
