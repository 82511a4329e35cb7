/*
 * Runs the shared port naming checks against the service tool's own port names. An adapter brings
 * scanning, resolving and notices into the form the checks use, and the instantiation at the end
 * passes in the function that builds it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "service/MachinePortList.h"
#include "service/PortNames.h"
#include "service/PortNotices.h"
#include "support/PortNamingChecks.h"

namespace {

// The service tool's side of the checks the main program passes too.
class ServiceToolPorts : public port_naming::ProgramPorts {
public:
    ServiceToolPorts(const std::string& root, const std::string& portList, const port_naming::ClockSource& clock)
        : names_(root, portList, clock) {}
    std::map<std::string, std::string> List() override {
        std::map<std::string, std::string> ports;
        for (const auto& [number, path] : names_.Scan()) ports["COM" + std::to_string(number)] = path;
        return ports;
    }
    std::string Resolve(const std::string& name) override { return names_.Resolve(name); }
    // The notices come from the shared PortNotices instance, not from names_, so they are not
    // bound to this object's scans.
    std::vector<std::string> Notices() override { return PortNotices::Instance().Take(); }

private:
    PortNames names_;
};

std::unique_ptr<port_naming::ProgramPorts> ServiceToolNaming(const std::string& root, const std::string& portList,
                                                             const port_naming::ClockSource& clock) {
    return std::make_unique<ServiceToolPorts>(root, portList, clock);
}

}  // namespace

namespace port_naming {
// This stands inside port_naming because the macro builds identifiers from the suite name, which
// therefore cannot be qualified.
INSTANTIATE_TEST_SUITE_P(ServiceTool, PortNamingAgreement,
                         ::testing::Values(ProgramUnderCheck{"service tool", ServiceToolNaming,
                                                             MachinePortList::MachineFile}));
}  // namespace port_naming
