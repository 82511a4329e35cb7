/*
 * Configures the shared V11 reading code with flywheel scaling, labelled single readings and
 * combined traces.
 */
#include "device/TesvalInterfaceV3.h"

TesvalInterfaceV3::TesvalInterfaceV3(std::unique_ptr<ComPortConnection> connection)
    : TesvalInterfaceV11(std::move(connection),
                         Style{true, {"Force Reading: ", "Pedal Reading: ", "Power Reading: ", "Pulse Reading: "}, true}) {}
