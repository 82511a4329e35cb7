/*
 * Passes each request on to the factory, the search thread or the shared notices of PortRegistry,
 * and keeps no state of its own.
 */
#include "device/TesvalErgometerAccess.h"

#include "device/AdvancedComSearchThread.h"
#include "device/PortRegistry.h"
#include "device/TesvalFactory.h"

// With mustConnect set, a port on which nothing answers gives a null link instead of an
// unconnected object.
bool TesvalErgometerAccess::ErgometerAnswers(const std::string& portName) {
    // Deleting the ergometer object at once stops its polling and closes the port.
    return TesvalFactory::Instance().GetBike(true, portName).link != nullptr;
}

std::unique_ptr<DeviceSearch> TesvalErgometerAccess::StartSearch() { return std::make_unique<AdvancedComSearchThread>(); }

std::vector<std::string> TesvalErgometerAccess::TakePortNotices() { return PortRegistry::Instance().Notices().Take(); }

std::string TesvalErgometerAccess::OpenRefusal(const std::string& portName) {
    return PortRegistry::Instance().Notices().Refusal(portName);
}
